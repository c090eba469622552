// The two grids of the device dialog: their set-up, contents, painting,
// pop-up menus, copying and saving.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <algorithm>
#include <functional>

#include "Cp1251.h"
#include "clipboard.h"
#include "export_dialog.h"
#include "grid_helpers.h"
#include "key_text.h"
#include "painters.h"
#include "pictures.h"
#include "reporter.h"
#include "string_grid.h"
#include "system_colors.h"

using namespace cp1251_literals;

namespace {

// Sets up, fills and paints the dialog's two string grids, the address list and the key list, both
// showing Entries_ as one line per entry under a header line, and gives each grid a pop-up menu
// for copying and saving. SetUpAddressGrid and SetUpKeyGrid shape a grid once and route its
// drawing and right presses to the handlers below. FillAddressGrid and FillKeyGrid rewrite the
// lines from Entries_, so they must run again whenever Entries_ changes, as the memory read does.
constexpr int kLineHeight = 20;
constexpr unsigned kGridOptions =
    kGridFixedVertLine | kGridFixedHorzLine | kGridVertLine | kGridHorzLine | kGridRowSelect | kGridColSizing;

// Builds a cell style from a background, a font family taken as Latin-1, a point size, boldness
// and a text colour.
CellStyle Style(const QColor& color, const char* family, int points, bool bold, const QColor& fontColor) {
    QFont font(QString::fromLatin1(family));
    font.setPointSize(points);
    font.setBold(bold);
    return {color, font, fontColor};
}

// Both grids get the shared options, one column per header text and a 20-pixel line height, and
// end up holding only the header line. `widths` sets the first columns in order, and a column past
// its end keeps the grid's default width.
void SetUpGrid(StringGrid& grid, const std::vector<std::string>& header, const std::vector<int>& widths) {
    grid.SetOptions(kGridOptions);
    grid.SetColCount(static_cast<int>(header.size()));
    grid.SetDefaultRowHeight(kLineHeight);
    for (std::size_t c = 0; c < widths.size(); ++c) grid.SetColWidth(static_cast<int>(c), widths[c]);
    grid.SetRowHeight(0, kLineHeight);
    QFont font = grid.font();
    font.setPointSize(10);
    grid.setFont(font);
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Text, ClMenuText());
    grid.setPalette(palette);
    // Fixed cells use the active caption gradient colour, the same colour as the number column's
    // style.
    grid.SetFixedColor(ClGradientActiveCaption());
    grid.SetRowCount(1);
    grid.SetRowTexts(0, header);
}

// Zero stands for an absent value and shows as a dash: 0 gives "-", while 3 gives "3".
std::string Dash(int value) {
    return value == 0 ? std::string("-") : std::to_string(value);
}

// Remembers the current and top lines, writes `lines` data lines under the
// header and puts the lines back as far as they still exist.
void FillGrid(StringGrid& grid, int lines, const std::function<std::vector<std::string>(int)>& line) {
    const int row = grid.Row(), top = grid.TopRow();
    // With no entries, only the header line is left, the fixed counts go to zero and the view
    // returns to the top.
    if (lines == 0) {
        GridSetFixed(grid, 0, 0);
        grid.SetRowCount(1);
        grid.SetTopRow(0);
        return;
    }
    // One extra row holds the header: five entries make six rows, with data in rows 1 to 5.
    grid.SetRowCount(lines + 1);
    for (int i = 0; i < lines; ++i) grid.SetRowTexts(i + 1, line(i));
    GridSetFixed(grid, 1, 1);
    // The old position is clamped into the new data lines: current row 7 with three entries
    // becomes 3, and row 0 from a header-only grid becomes 1.
    grid.SetRow(std::clamp(row, 1, lines));
    grid.SetTopRow(std::clamp(top, 1, lines));
}

}  // namespace

void TExportDlg::SetUpAddressGrid() {
    SetUpGrid(*SG_Address, {"№"_cp, "Улица"_cp, "Дом"_cp, "Корпус"_cp, "Подъезд"_cp}, {37, 289, 65, 65, 65});
    // There is one style per column, indexed by column number in SG_AddressDrawCell; entry 0 keeps
    // that indexing even though the number column is drawn as a header cell.
    AddressColStyles = {Style(ClGradientActiveCaption(), "Tahoma", 10, false, Qt::black),
                        Style(QColor(0xFF, 0xF2, 0xDE), "Tahoma", 10, false, Qt::black),
                        Style(Qt::white, "Courier New", 12, true, Qt::blue),
                        Style(Qt::white, "Tahoma", 10, false, Qt::black),
                        Style(Qt::white, "Tahoma", 10, false, QColor(0x80, 0x00, 0x00))};
    SG_Address->OnDrawCell = [this](int col, int row, QPainter& canvas, const QRect& rect, unsigned state) {
        SG_AddressDrawCell(col, row, canvas, rect, state);
    };
    SG_Address->OnMouseDown = [this](Qt::MouseButton button, unsigned, int x, int y) {
        GridMouseDown(*SG_Address, *PM_AddressGridMenu, button, x, y);
    };
}

void TExportDlg::SetUpKeyGrid() {
    SetUpGrid(*SG_Keys, {"№"_cp, "Ключ"_cp}, {37, 241});
    // Only entry 1 is used for drawing; entry 0 keeps the styles lined up with the columns.
    KeyColStyles = {Style(ClGradientActiveCaption(), "Tahoma", 10, false, Qt::black),
                    Style(QColor(0xF4, 0xF6, 0xE8), "Courier New", 12, true, Qt::black)};
    SG_Keys->OnDrawCell = [this](int col, int row, QPainter& canvas, const QRect& rect, unsigned state) {
        SG_KeysDrawCell(col, row, canvas, rect, state);
    };
    SG_Keys->OnMouseDown = [this](Qt::MouseButton button, unsigned, int x, int y) {
        GridMouseDown(*SG_Keys, *PM_KeysGridMenu, button, x, y);
    };
}

void TExportDlg::FillAddressGrid() {
    // Line i shows entry i numbered from 1; a house of "0" and a zero corpus or entrance show as
    // "-".
    FillGrid(*SG_Address, static_cast<int>(Entries_.size()), [this](int i) {
        const BaseRecord& e = Entries_[static_cast<std::size_t>(i)];
        return std::vector<std::string>{std::to_string(i + 1), e.Street, e.House == "0" ? std::string("-") : e.House,
                                        Dash(e.Corpus), Dash(e.Entrance)};
    });
}

void TExportDlg::FillKeyGrid() {
    FillGrid(*SG_Keys, static_cast<int>(Entries_.size()), [this](int i) {
        return std::vector<std::string>{std::to_string(i + 1),
                                        SpaceKeyText(Entries_[static_cast<std::size_t>(i)].KeyHex)};
    });
}

void TExportDlg::SG_AddressDrawCell(int col, int row, QPainter& canvas, const QRect& rect, unsigned state) {
    const StringGrid& grid = *SG_Address;
    // Row 0 and column 0 both use the header painter and differ only in the first flag passed to
    // it.
    if (row == 0) {
        DrawHeaderCell(grid, canvas, rect, col, row, state, false, false, false, false);
    } else if (col == 0) {
        DrawHeaderCell(grid, canvas, rect, col, row, state, true, false, false, false);
    } else if (col == 1) {
        // Street names are left-aligned; the other data columns are centred.
        DrawCellLeft(grid, canvas, rect, col, row, state, AddressColStyles[1]);
    } else if (col == 2 && !(state & kGdSelected)) {
        // The house as the database window draws it: a letter after the number in dark red.
        DrawHouseCell(grid, canvas, rect, col, row, state, AddressColStyles[2]);
    } else {
        // A selected house cell also lands here, so it is drawn centred in the house style without
        // the two-colour house painting.
        DrawCellCenter(grid, canvas, rect, col, row, state, AddressColStyles[static_cast<std::size_t>(col)]);
    }
}

void TExportDlg::SG_KeysDrawCell(int col, int row, QPainter& canvas, const QRect& rect, unsigned state) {
    const StringGrid& grid = *SG_Keys;
    if (row == 0)
        DrawHeaderCell(grid, canvas, rect, col, row, state, false, false, false, false);
    else if (col == 0)
        DrawHeaderCell(grid, canvas, rect, col, row, state, true, false, false, false);
    else
        DrawCellCenter(grid, canvas, rect, col, row, state, KeyColStyles[1]);
}

void TExportDlg::CreateMenus() {
    const PngImageList& pictures = PIL_ExportAddress();
    // Makes an action owned by the dialog, with an icon from the export picture list and a UTF-8
    // caption, and connects it to one of this dialog's handlers. `pictures` is captured by
    // reference and is used only inside this function.
    auto action = [this, &pictures](const char* caption, int picture, void (TExportDlg::*handler)()) {
        auto* act = new QAction(ActionIcon(pictures[picture]), QString::fromUtf8(caption), this);
        connect(act, &QAction::triggered, this, handler);
        return act;
    };
    ActMenu_CopyClipboard = action("Копировать в буфер", kExportCopy, &TExportDlg::ActMenu_CopyClipboardExecute);
    ActMenu_CopyClipboard->setToolTip(QStringLiteral("Копировать"));
    ActMenu_SaveToFile = action("Сохранить в файл", kExportSaveToFile, &TExportDlg::ActMenu_SaveToFileExecute);
    ActMenu_PrintList = action("Печать списка адресов", kExportPrintList, &TExportDlg::ActMenu_PrintListExecute);
    ActMenu_Preview = action("Предварительный просмотр", kExportPreview, &TExportDlg::ActMenu_PreviewExecute);
    // EnableWriteControls enables and disables this same action, so the menu item follows the
    // operation state.
    ActMenu_ExportToDevice =
        action("Записать информацию в прибор", kExportWrite, &TExportDlg::ActMenu_ExportToDeviceExecute);
    ActMenu_CopyClipboardKeys =
        action("Копировать в буфер", kExportCopy, &TExportDlg::ActMenu_CopyClipboardKeysExecute);
    ActMenu_SaveToFileKeys = action("Сохранить в файл", kExportSaveToFile, &TExportDlg::ActMenu_SaveToFileKeysExecute);

    PM_AddressGridMenu = new QMenu(this);
    PM_AddressGridMenu->addAction(ActMenu_CopyClipboard);
    PM_AddressGridMenu->addSeparator();
    PM_AddressGridMenu->addAction(ActMenu_SaveToFile);
    PM_AddressGridMenu->addSeparator();
    PM_AddressGridMenu->addAction(ActMenu_PrintList);
    PM_AddressGridMenu->addAction(ActMenu_Preview);
    PM_AddressGridMenu->addSeparator();
    PM_AddressGridMenu->addAction(ActMenu_ExportToDevice);
    PM_KeysGridMenu = new QMenu(this);
    PM_KeysGridMenu->addAction(ActMenu_CopyClipboardKeys);
    PM_KeysGridMenu->addSeparator();
    PM_KeysGridMenu->addAction(ActMenu_SaveToFileKeys);
}

// A right press on a line other than the header, the left button not held.
void TExportDlg::GridMouseDown(StringGrid& grid, QMenu& menu, Qt::MouseButton button, int x, int y) {
    // A right press made while the left button is held opens nothing.
    if (button != Qt::RightButton || (QApplication::mouseButtons() & Qt::LeftButton)) return;
    const GridCoord cell = grid.MouseCoord(x, y);
    // Row 0 is the header; neither it nor any lower value the grid reports opens a menu.
    if (cell.row <= 0) return;
    // x and y are viewport coordinates, so they are mapped from the viewport to place the menu at
    // the pointer.
    menu.popup(grid.viewport()->mapToGlobal(QPoint(x, y)));
}

void TExportDlg::ActMenu_CopyClipboardExecute() {
    GridCopyAll(*SG_Address, kCfUnicodeText);
}

void TExportDlg::ActMenu_CopyClipboardKeysExecute() {
    GridCopyAll(*SG_Keys, kCfUnicodeText);
}

void TExportDlg::ActMenu_SaveToFileExecute() {
    SaveGrid(*SG_Address);
}

void TExportDlg::ActMenu_SaveToFileKeysExecute() {
    SaveGrid(*SG_Keys);
}

// Asks for a .txt file through the hooks and writes the grid's text to it. An empty path means the
// choice was cancelled, and then nothing is written or reported.
void TExportDlg::SaveGrid(const StringGrid& grid) {
    // The working directory is remembered here and restored at the end, so a directory change made
    // while choosing or saving does not outlast this call.
    const QString folder = QDir::currentPath();
    const std::string path = hooks_.chooseSaveFile(QStringLiteral("Записать"), QStringLiteral("Текстовый файл (*.txt)"),
                                                   QStringLiteral("txt"));
    // A failed write is reported with the chosen path, converted from UTF-8 to CP1251 for the
    // status line.
    if (!path.empty() && !GridSaveText(grid, path))
        status_.ShowSystemMessage("Ошибка при записи файла!"_cp, cp1251::FromUtf8(path), kMessageError);
    QDir::setCurrent(folder);
}
