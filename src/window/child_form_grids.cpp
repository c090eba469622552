// Painting and input of the two grids. The address grid's clicks, drags,
// keys and wheel go to AddressSelection; the keys Enter, Space and Delete run
// the commands they stand for when those are enabled.

#include <QAction>
#include <QMenu>
#include <QPainter>

#include "child_form.h"
#include "grid_helpers.h"
#include "pictures.h"
#include "shift_state.h"
#include "string_grid.h"
#include "system_colors.h"

namespace {

// Enter arrives in KeyPress as the carriage-return character, so it is compared with 13 and not
// with a Qt key code.
constexpr char kEnter = 13;
constexpr char kSpace = ' ';

// The cell of the key grid under the mouse at the previous movement, for the
// comment hint; one for every window.
GridCoord keysHintCell{-1, -1};

// Only the keys that move the current line are mapped to their own value. Every other key, Delete
// and letters included, becomes kOther, and selection_.Key still gets it.
NavKey NavKeyOf(int key) {
    switch (key) {
        case Qt::Key_PageUp:
            return NavKey::kPageUp;
        case Qt::Key_PageDown:
            return NavKey::kPageDown;
        case Qt::Key_End:
            return NavKey::kEnd;
        case Qt::Key_Home:
            return NavKey::kHome;
        case Qt::Key_Up:
            return NavKey::kUp;
        case Qt::Key_Down:
            return NavKey::kDown;
        default:
            return NavKey::kOther;
    }
}

GridLines LinesOf(const StringGrid& grid) {
    return {grid.Row(), grid.RowCount() - 1, grid.VisibleRowCount()};
}

// Keys reach the commands only through this check, so a key never runs a command whose menu item
// shows as disabled.
void RunIfEnabled(QAction* action) {
    if (action->isEnabled()) action->trigger();
}

// Joins the per-column background, font and font-colour arrays into one CellStyle per column. N is
// the column count, 5 for the address grid.
template <std::size_t N>
std::array<CellStyle, N> Styles(const std::array<QColor, N>& colors, const std::array<QFont, N>& fonts,
                                const std::array<QColor, N>& fontColors) {
    std::array<CellStyle, N> styles;
    for (std::size_t c = 0; c < N; ++c) styles[c] = {colors[c], fonts[c], fontColors[c]};
    return styles;
}

}  // namespace

// Returns false and leaves styles as they were when no address stands behind the grid line, so the
// caller draws nothing there. Otherwise it starts from the column styles, tints a marked address
// light green and then puts the highlight colours over a selected one.
bool TChildForm::ApplyRowColors(int line, std::array<CellStyle, 5>& styles) const {
    const int i = GridDataRow(*SG_Streets, line);
    if (i < 0 || static_cast<std::size_t>(i) >= views_.AddressCount()) return false;
    styles = Styles(StreetColColors, StreetColFonts, StreetFontColors);
    if (views_.AddressMarked(static_cast<std::size_t>(i)))
        for (CellStyle& style : styles) style.color = QColor(0xE8, 0xFF, 0xE8);
    // A selected line looks like the current one, whatever its mark.
    if (selection_.IsSelected(static_cast<std::size_t>(i))) {
        for (CellStyle& style : styles) {
            style.color = ClHighlight();
            style.fontColor = ClHighlightText();
        }
    }
    return true;
}

void TChildForm::SG_StreetsDrawCell(int col, int row, QPainter& canvas, const QRect& rect, unsigned state) {
    const StringGrid& grid = *SG_Streets;
    if (row == 0) {
        DrawHeaderCell(grid, canvas, rect, col, row, state, false, false, false, false);
        return;
    }
    std::array<CellStyle, 5> styles = Styles(StreetColColors, StreetColFonts, StreetFontColors);
    // The grid's own current cell skips ApplyRowColors. It is drawn with the plain column styles
    // even when it is marked, selected or past the data.
    const bool current = (state & kGdSelected) != 0;
    if (!current && !ApplyRowColors(row, styles)) return;
    const CellStyle& style = styles[static_cast<std::size_t>(col)];
    // Column 0 shows the mark picture and column 1 left-aligned text. Column 2 gets the house
    // drawing except on the current line, where it is centred like the remaining columns.
    if (col == 0)
        DrawImageCell(grid, canvas, rect, col, row, state, PIL_Checked(), style);
    else if (col == 1)
        DrawCellLeft(grid, canvas, rect, col, row, state, style);
    else if (col == 2 && !current)
        DrawHouseCell(grid, canvas, rect, col, row, state, style);
    else
        DrawCellCenter(grid, canvas, rect, col, row, state, style);
}

void TChildForm::SG_KeysDrawCell(int col, int row, QPainter& canvas, const QRect& rect, unsigned state) {
    const StringGrid& grid = *SG_Keys;
    if (row == 0) {
        DrawHeaderCell(grid, canvas, rect, col, row, state, false, false, false, false);
        return;
    }
    // A line past the key list, or any line when the address has no keys, stays blank unless it is
    // the current one.
    if (!(state & kGdSelected) && (GridDataRow(grid, row) < 0 || views_.KeyRows().empty())) return;
    const auto styles = Styles(KeyColColors, KeyColFonts, KeyFontColors);
    const CellStyle& style = styles[static_cast<std::size_t>(col)];
    if (col == 0)
        DrawImageCell(grid, canvas, rect, col, row, state, PIL_KeyDef(), style);
    else if (col == 1)
        DrawCellCenter(grid, canvas, rect, col, row, state, style);
    else
        DrawCellLeft(grid, canvas, rect, col, row, state, style);
}

// Before the selection hears of the move, the key rows are rebuilt for the chosen line and the key
// grid is refilled. The move is always allowed.
void TChildForm::SG_StreetsSelectCell(int, int row, bool& canSelect) {
    BuildKeyRows(row);
    FillKeysGrid();
    selection_.CellChanging(SG_Streets->Row());
    canSelect = true;
}

void TChildForm::SG_StreetsMouseDown(Qt::MouseButton button, unsigned shift, int x, int y) {
    const int line = SG_Streets->MouseCoord(x, y).row;
    // A left press that the selection reports as no change ends the handler here: no repaint, no
    // menu and no command update.
    if (button == Qt::LeftButton) {
        if (!selection_.LeftPress(line, shift & kSsCtrl, shift & kSsShift)) return;
        SG_Streets->InvalidateGrid();
    }
    // The menu opens only for a right click on an address line while the left button is not held.
    // After it opens, the single-address commands are not updated.
    if (selection_.DataRow(line) >= 0 && button == Qt::RightButton && !(shift & kSsLeft)) {
        PM_StreetsGridMenu->popup(SG_Streets->viewport()->mapToGlobal(QPoint(x, y)));
        return;
    }
    UpdateSingleAddressCommands();
}

void TChildForm::SG_StreetsMouseMove(unsigned shift, int x, int y) {
    // Only a move with the left button held extends the selection. Any other move just refreshes
    // the single-address commands.
    if (shift & kSsLeft) {
        if (!selection_.Drag(SG_Streets->MouseCoord(x, y).row)) return;
        SG_Streets->InvalidateGrid();
    }
    UpdateSingleAddressCommands();
}

void TChildForm::SG_StreetsMouseWheel(bool down, bool& handled) {
    // The grid moves its current line afterwards.
    if (selection_.Wheel(down, LinesOf(*SG_Streets))) SG_Streets->InvalidateGrid();
    handled = false;
}

void TChildForm::SG_StreetsKeyDown(int& key, unsigned shift) {
    // After Delete runs its command, the key still goes on to the selection as kOther.
    if (key == Qt::Key_Delete) RunIfEnabled(ActMenu_DeleteRecord);
    // The key stays: the grid then moves its current line to the same target.
    if (!selection_.Key(NavKeyOf(key), shift & kSsShift, shift & kSsCtrl, LinesOf(*SG_Streets))) return;
    // The grid is repainted and the commands updated only when the selection reports a change.
    SG_Streets->InvalidateGrid();
    UpdateSingleAddressCommands();
}

void TChildForm::SG_StreetsKeyPress(char& key) {
    // Enter edits the address. Space flips the marks of the selected lines.
    if (key == kEnter) RunIfEnabled(ActMenu_EditRecord);
    if (key == kSpace) RunIfEnabled(ActMenu_Select);
}

void TChildForm::SG_KeysMouseDown(Qt::MouseButton button, unsigned, int x, int y) {
    const int line = SG_Keys->MouseCoord(x, y).row;
    if (button == Qt::RightButton && line > 0 && GridDataRow(*SG_Keys, line) >= 0)
        PM_KeysGridMenu->popup(SG_Keys->viewport()->mapToGlobal(QPoint(x, y)));
}

void TChildForm::SG_KeysMouseMove(unsigned, int x, int y) {
    // A long comment can be read as a tool tip once the mouse moved within its line.
    StringGrid& grid = *SG_Keys;
    const GridCoord cell = grid.MouseCoord(x, y);
    // Column 0 or no cell: the stored column is reset, so the next move into a text column hides
    // any hint first.
    if (cell.col <= 0) {
        keysHintCell.col = cell.col;
        grid.CancelHint();
        return;
    }
    if (cell.row <= 0) {
        keysHintCell.row = cell.row;
        grid.CancelHint();
        return;
    }
    if (cell.col != keysHintCell.col) grid.CancelHint();
    if (cell.col == 2 && cell.row == keysHintCell.row) {
        grid.SetHint(grid.Cell(cell.col, cell.row));
        grid.ActivateHint();
    } else {
        grid.CancelHint();
    }
    keysHintCell = cell;
}

void TChildForm::SG_KeysKeyDown(int& key, unsigned) {
    // Delete removes the key when that command is enabled.
    if (key == Qt::Key_Delete) RunIfEnabled(ActMenu_DeleteKey);
}

void TChildForm::SG_KeysKeyPress(char& key) {
    // Enter edits the key. Space runs the default-key command.
    if (key == kEnter) RunIfEnabled(ActMenu_EditKey);
    if (key == kSpace) RunIfEnabled(ActMenu_KeyDefault);
}

void TChildForm::SG_KeysDblClick() {
    // A double click on the picture column acts as Space; anywhere else it acts as Enter.
    char key = SG_Keys->Col() == 0 ? kSpace : kEnter;
    SG_KeysKeyPress(key);
}

// When the splitter between the grids moves, both grids are repainted in full.
void TChildForm::SPL_GridsMoved() {
    SG_Streets->InvalidateGrid();
    SG_Keys->InvalidateGrid();
}
