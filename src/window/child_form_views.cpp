// The grids of the database window: their set-up, and the refresh that
// writes the derived lists into them.

#include <charconv>

#include "Cp1251.h"
#include "child_form.h"
#include "grid_helpers.h"
#include "key_text.h"
#include "string_grid.h"
#include "system_colors.h"

using namespace cp1251_literals;

namespace {

// The options both grids share; SetUpGrid adds the selection mode to them, row selection for the
// streets grid and range selection for the keys grid.
constexpr unsigned kGridOptions = kGridFixedVertLine | kGridFixedHorzLine | kGridVertLine | kGridHorzLine |
                                  kGridColSizing | kGridThumbTracking | kGridDrawFocusSelected;
// The default row height that SetUpGrid gives both grids.
constexpr int kLineHeight = 20;

// The family name goes through QString::fromLatin1, so only plain ASCII names such as "Tahoma" and
// "Courier New" come through unchanged.
QFont ColumnFont(const char* family, int pointSize, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Leaves the grid with one unfixed row, the header, and one column per header text. Widths are
// applied by index, so a grid with five headers and five widths gets every column sized.
void SetUpGrid(StringGrid& grid, unsigned selection, const std::vector<std::string>& headers,
               const std::vector<int>& widths) {
    QFont font = grid.font();
    font.setPointSize(10);
    grid.setFont(font);
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Text, ClMenuText());
    grid.setPalette(palette);
    grid.SetFixedColor(ClGradientActiveCaption());
    grid.SetOptions(kGridOptions | selection);
    grid.SetShowHint(true);
    grid.setMinimumWidth(150);
    grid.SetDefaultRowHeight(kLineHeight);
    grid.SetColCount(static_cast<int>(headers.size()));
    grid.SetFixedCols(0);
    grid.SetRowCount(1);
    grid.SetRowTexts(0, headers);
    for (std::size_t c = 0; c < widths.size(); ++c) grid.SetColWidth(static_cast<int>(c), widths[c]);
}

// A number as the grids show it: "-" for 0.
void AssignNumber(std::string& cell, int32_t value) {
    // Corpus and entrance numbers use 0 for "none", so 0 shows as "-"; 12 shows as "12" and -3 as
    // "-3".
    if (value == 0) {
        cell.assign("-");
        return;
    }
    // Sixteen characters hold any int32_t; the longest, "-2147483648", takes 11. So to_chars
    // cannot run out of room, and its ptr marks the end of the digits.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    cell.assign(digits, end);
}

// Steps 1 and 4 of filling a grid: `count` lines under the header, the
// current and top lines kept where they were as far as the list allows.
template <class Fill>
void FillGrid(StringGrid& grid, std::size_t count, Fill fill) {
    // Read before the row count changes, because resizing can move the current and top lines.
    const int line = grid.Row(), top = grid.TopRow();
    if (count == 0) {
        // Only the header remains, and it is not fixed.
        grid.SetRowCount(1);
        GridSetFixed(grid, 0, 0);
        grid.SetTopRow(0);
        return;
    }
    // The header stays on row 0, so data lines are 1..lines and FillRows gets grid line numbers,
    // not list indexes.
    const int lines = static_cast<int>(count);
    grid.SetRowCount(lines + 1);
    grid.FillRows(1, lines, fill);
    grid.SetRow(std::min(line, lines));
    grid.SetTopRow(top);
    // The header is fixed again only when data lines exist; the empty case above leaves it
    // unfixed.
    GridSetFixed(grid, 0, 1);
}

}  // namespace

// Sets up five columns: the mark, street, house, corpus and entrance. The font, font-colour and
// column-colour arrays each hold one entry per column, in header order.
void TChildForm::SetUpStreetsGrid() {
    SetUpGrid(*SG_Streets, kGridRowSelect, {"", "Улица"_cp, "Дом"_cp, "Корпус"_cp, "Подъезд"_cp},
              {22, 289, 65, 65, 65});
    const QFont tahoma = ColumnFont("Tahoma", 10, false);
    StreetColFonts = {tahoma, tahoma, ColumnFont("Courier New", 12, true), tahoma, tahoma};
    StreetFontColors = {ClBlack(), ClBlack(), QColor(0, 0, 255), ClBlack(), QColor(128, 0, 0)};
    StreetColColors = {ClGradientActiveCaption(), QColor(0xFF, 0xF2, 0xDE), Qt::white, Qt::white, Qt::white};

    StringGrid& grid = *SG_Streets;
    // The handlers capture `this` and forward to the form's SG_Streets* methods.
    grid.OnDrawCell = [this](int col, int row, QPainter& canvas, const QRect& rect, unsigned state) {
        SG_StreetsDrawCell(col, row, canvas, rect, state);
    };
    grid.OnSelectCell = [this](int col, int row, bool& canSelect) { SG_StreetsSelectCell(col, row, canSelect); };
    grid.OnMouseDown = [this](Qt::MouseButton button, unsigned shift, int x, int y) {
        SG_StreetsMouseDown(button, shift, x, y);
    };
    grid.OnMouseMove = [this](unsigned shift, int x, int y) { SG_StreetsMouseMove(shift, x, y); };
    grid.OnMouseWheelDown = [this](unsigned, const QPoint&, bool& handled) { SG_StreetsMouseWheel(true, handled); };
    grid.OnMouseWheelUp = [this](unsigned, const QPoint&, bool& handled) { SG_StreetsMouseWheel(false, handled); };
    grid.OnKeyDown = [this](int& key, unsigned shift) { SG_StreetsKeyDown(key, shift); };
    grid.OnKeyPress = [this](char& key) { SG_StreetsKeyPress(key); };
    // Character 13 is Enter, so a double click goes down the same path as pressing Enter on the
    // line.
    grid.OnDblClick = [this] {
        char enter = 13;
        SG_StreetsKeyPress(enter);
    };
}

// Sets up three columns: the mark, the key and the comment. Unlike the streets grid, it gets no
// select-cell or wheel handlers.
void TChildForm::SetUpKeysGrid() {
    SetUpGrid(*SG_Keys, kGridRangeSelect, {"", "Ключ"_cp, "Комментарий"_cp}, {22, 241, 198});
    const QFont tahoma = ColumnFont("Tahoma", 10, false);
    KeyColFonts = {tahoma, ColumnFont("Courier New", 12, true), tahoma};
    KeyFontColors = {ClBlack(), ClBlack(), ClBlack()};
    KeyColColors = {ClGradientActiveCaption(), QColor(0xF4, 0xF6, 0xE8), Qt::white};

    StringGrid& grid = *SG_Keys;
    grid.OnDrawCell = [this](int col, int row, QPainter& canvas, const QRect& rect, unsigned state) {
        SG_KeysDrawCell(col, row, canvas, rect, state);
    };
    grid.OnMouseDown = [this](Qt::MouseButton button, unsigned shift, int x, int y) {
        SG_KeysMouseDown(button, shift, x, y);
    };
    grid.OnMouseMove = [this](unsigned shift, int x, int y) { SG_KeysMouseMove(shift, x, y); };
    grid.OnKeyDown = [this](int& key, unsigned shift) { SG_KeysKeyDown(key, shift); };
    grid.OnKeyPress = [this](char& key) { SG_KeysKeyPress(key); };
    grid.OnDblClick = [this] { SG_KeysDblClick(); };
}

// The order matters. The key rows are built from the streets grid's current line, and
// FillStreetsGrid is what clamps that line to the new list. So the key list must be built after
// the streets grid is filled.
void TChildForm::UpdateViews(bool resort) {
    duplicates_.reset();  // Rows may have changed in any way
    // Callers pass false when the rows are already in order, as after opening a file.
    if (resort) model_.ReorderRows();
    BuildFilteredRows();
    // A rebuild drops the selection; filling the grid selects the current line again.
    selection_.Reset(views_.AddressCount());
    FillStreetsGrid();
    BuildKeyRows(SG_Streets->Row());
    FillKeysGrid();
    UpdateCommandStates();
    // Paste keys needs a current address; the paint sets it.
    update();
}

void TChildForm::FillStreetsGrid() {
    // Grid line n shows address row n-1. The first cell holds the mark as "1" or "0", and an empty
    // house shows as "-".
    FillGrid(*SG_Streets, views_.AddressCount(), [this](int line, std::span<std::string> cells) {
        const std::size_t i = static_cast<std::size_t>(line - 1);
        const BaseRecord& row = views_.AddressRow(i);
        cells[0].assign(views_.AddressMarked(i) ? "1" : "0");
        cells[1].assign(row.Street);
        cells[2].assign(row.House.empty() ? std::string_view("-") : std::string_view(row.House));
        AssignNumber(cells[3], row.Corpus);
        AssignNumber(cells[4], row.Entrance);
    });
    // With no addresses only the header is left, so there is no line to select.
    if (views_.AddressCount() > 0) SelectCurrentLine();
}

void TChildForm::BuildKeyRows(int line) {
    // Any line without an address row, such as the header or a line beyond the list, becomes -1,
    // which asks for the key list of no address.
    const int i = GridDataRow(*SG_Streets, line);
    views_.BuildKeyRows(i >= 0 && static_cast<std::size_t>(i) < views_.AddressCount() ? i : -1);
}

void TChildForm::FillKeysGrid() {
    FillGrid(*SG_Keys, views_.KeyRows().size(), [this](int line, std::span<std::string> cells) {
        // KeyDef is written as "1" or "0". The key's hex text is formatted by SpaceKeyText.
        const BaseRecord& row = views_.KeyRow(static_cast<std::size_t>(line - 1));
        cells[0].assign(row.KeyDef ? "1" : "0");
        cells[1].assign(SpaceKeyText(row.KeyHex));
        cells[2].assign(row.Report);
    });
}

// -1 stands for the streets grid's current line. The grid is then invalidated so that it repaints
// with the new selection.
void TChildForm::SelectCurrentLine(int line) {
    selection_.SelectLine(line == -1 ? SG_Streets->Row() : line);
    SG_Streets->InvalidateGrid();
}
