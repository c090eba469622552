/*
 * Helpers for a StringGrid that treat row 0 as a header. They map the current row to a data index,
 * focus cells, run a case-insensitive search that wraps once, and export cells as tab-separated
 * text to the clipboard or a file. The search lowers the needle once in GridFindNext, then
 * FindFrom scans from the current cell. To wrap, FindFrom zeroes the fixed counts so that cell
 * (0,0) can be focused, and it restores the caller's counts before it selects any result.
 */
#include "grid_helpers.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Cp1251.h"
#include "clipboard.h"
#include "text_helpers.h"

namespace {

bool Skipped(const std::vector<int>& skippedCols, int col) {
    return std::find(skippedCols.begin(), skippedCols.end(), col) != skippedCols.end();
}

// One pass from the current cell; wraps once through a pass from the top.
// The caller's fixed counts travel along, since the wrap clears them.
bool FindFrom(StringGrid& grid, const std::string& needle, const std::vector<int>& skippedCols, int fixedCols,
              int fixedRows, bool mayWrap) {
    const bool rowSelect = (grid.Options() & kGridRowSelect) != 0;
    const int currentRow = grid.Row(), currentCol = grid.Col();
    const bool fromTop = currentRow == 0 && currentCol == 0;
    // Row 0 is never searched. After a wrap the cursor stands at (0,0), so the pass starts at row
    // 1, column 0.
    const int startRow = currentRow == 0 ? 1 : currentRow;
    for (int r = startRow; r < grid.RowCount(); ++r) {
        for (int c = r == startRow ? currentCol : 0; c < grid.ColCount(); ++c) {
            if (Skipped(skippedCols, c)) continue;
            // The current cell, or the whole current row in row-select mode, never counts as a
            // hit, so repeated calls move on to the next match.
            const bool current = rowSelect ? r == currentRow : (r == currentRow && c == currentCol);
            if (current || !ContainsLowered(grid.Cell(c, r), needle)) continue;
            GridSetFixed(grid, fixedCols, fixedRows);
            // In row-select mode the found row is focused at the first column past the fixed ones,
            // not at the matching column.
            GridSelectCell(grid, rowSelect ? fixedCols + 1 : c, r);
            return true;
        }
    }
    // A pass that began at the top, or one that already wrapped, has no match left, so the
    // selection goes to (1,1) and false is returned.
    if (fromTop || !mayWrap) {
        GridSetFixed(grid, fixedCols, fixedRows);
        GridSelectCell(grid, 1, 1);
        return false;
    }
    // Zeroing the fixed counts lets (0,0) be focused, which makes the second pass start from the
    // top. mayWrap is false on that call, so the recursion stops after one wrap.
    GridSetFixed(grid, 0, 0);
    GridSelectCell(grid, 0, 0);
    return FindFrom(grid, needle, skippedCols, fixedCols, fixedRows, false);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Returns -1 when the grid has at most the header row. Otherwise it returns the row minus one,
// where -1 as input means the current row; for example, row 3 gives data index 2.
int GridDataRow(const StringGrid& grid, int row) {
    if (grid.RowCount() <= 1) return -1;
    if (row == -1) row = grid.Row();
    return row - 1;
}

void GridSelectCell(StringGrid& grid, int col, int row) {
    grid.FocusCell(col, row);
}

void GridSetFixed(StringGrid& grid, int fixedCols, int fixedRows) {
    grid.SetFixedCols(fixedCols);
    grid.SetFixedRows(fixedRows);
}

bool GridFindNext(StringGrid& grid, const std::string& text, const std::vector<int>& skippedCols) {
    return FindFrom(grid, cp1251::ToLower(text), skippedCols, grid.FixedCols(), grid.FixedRows(), true);
}

std::string GridText(const StringGrid& grid, const GridRect& rect) {
    std::string out;
    // The rect's bounds are clipped to the grid, and columns with a negative width are left out.
    // Every kept cell ends with a tab and every row ends with a newline, including the last.
    for (int r = std::max(0, rect.top); r <= std::min(rect.bottom, grid.RowCount() - 1); ++r) {
        for (int c = std::max(0, rect.left); c <= std::min(rect.right, grid.ColCount() - 1); ++c) {
            if (grid.ColWidth(c) < 0) continue;
            out += grid.Cell(c, r);
            out += '\t';
        }
        out += '\n';
    }
    return out;
}

void GridCopyAll(const StringGrid& grid, int format) {
    ClipboardSetText(GridText(grid, {0, 0, grid.ColCount() - 1, grid.RowCount() - 1}), format);
}

void GridCopySelection(const StringGrid& grid, int format) {
    ClipboardSetText(GridText(grid, grid.Selection()), format);
}

bool GridSaveText(const StringGrid& grid, const std::string& fileName) {
    // The file is opened in binary mode so that the "\r\n" below reaches it unchanged.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "wb"));
    if (!file) return false;
    bool ok = true;
    for (int r = 0; r < grid.RowCount() && ok; ++r) {
        for (int c = 0; c < grid.ColCount() && ok; ++c) {
            const std::string& cell = grid.Cell(c, r);
            ok = std::fwrite(cell.data(), 1, cell.size(), file.get()) == cell.size() &&
                 std::fputc('\t', file.get()) != EOF;
        }
        // Lines end as a text-mode write ends them on the system the files are read on.
        ok = ok && std::fputs("\r\n", file.get()) != EOF;
    }
    // release() takes the file out of the unique_ptr so that fclose runs exactly once and its
    // result is checked. A failed close, such as a failed final flush, makes the save fail.
    return std::fclose(file.release()) == 0 && ok;
}
