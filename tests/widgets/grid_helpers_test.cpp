/*
 * Grid helper functions are exercised on a StringGrid: GridFindNext searching whole rows or single
 * cells onward from the current position with one wrap-around, GridDataRow turning grid rows into
 * data indexes, and copying or saving the grid as tab-separated text. Each fixture fills the grid
 * through Fill with the header as row 0, then GridSetFixed sets the fixed column and row counts.
 * Texts are built with the _cp literal or cp1251::FromUtf8, so every comparison is byte for byte.
 * The select handler records each selection, which shows that searches go through the grid's
 * normal selection path.
 */
#include "grid_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "clipboard.h"
#include "temp_dir.h"

using namespace cp1251_literals;

namespace {

// rows must not be empty: rows[0] sets the column count, and every row is expected to be as wide
// as the first.
void Fill(StringGrid& grid, const std::vector<std::vector<std::string>>& rows) {
    grid.SetColCount(static_cast<int>(rows[0].size()));
    grid.SetRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) grid.SetRowTexts(static_cast<int>(r), rows[r]);
}

// As the address list: whole rows, header line fixed, no fixed column.
class AddressGrid : public ::testing::Test {
protected:
    // Row select on and range select off; GridSetFixed(grid, 0, 1) leaves no fixed column and one
    // fixed header row.
    void SetUp() override {
        grid.SetOptions((kGridDefaultOptions | kGridRowSelect) & ~kGridRangeSelect);
        Fill(grid, {{"", "Улица"_cp, "Дом"_cp, "Корпус"_cp, "Подъезд"_cp},
                    {"0", "Ленина"_cp, "12", "-", "1"},
                    {"1", "Мира"_cp, "5", "-", "2"},
                    {"0", "Садовая"_cp, "7", "2", "3"},
                    {"0", "Мирная"_cp, "9", "-", "1"},
                    {"0", "Лесная"_cp, "3", "-", "4"}});
        GridSetFixed(grid, 0, 1);
        grid.OnSelectCell = [this](int col, int row, bool&) { selected.push_back({col, row}); };
    }

    StringGrid grid;
    std::vector<GridCoord> selected;
};

TEST_F(AddressGrid, FindNextGoesOnFromTheCurrentLineAndWrapsOnce) {
    struct Case {
        int from;
        const char* text;
        std::vector<int> skipped;
        int row;
        bool found;
    };
    const Case cases[] = {
        {1, "мир", {}, 2, true},        {2, "мир", {}, 4, true},
        {4, "МИР", {}, 2, true},         // past the end, round from the top
        {3, "садов", {}, 3, true},       // the only match is in the current line: found again
        {1, "1", {}, 2, true},           // the current line's own "1" does not count
        {1, "1", {0, 4}, 1, true},       // only "12" of line 1 is left, after going round
        {3, "нет такой", {}, 1, false},  // nothing: line 1
        {3, "", {}, 1, false},           // an empty text matches nothing
    };
    for (const Case& c : cases) {
        grid.SetRow(c.from);
        selected.clear();
        EXPECT_EQ(GridFindNext(grid, cp1251::FromUtf8(c.text), c.skipped), c.found) << c.from << " " << c.text;
        EXPECT_EQ(grid.Row(), c.row) << c.from << " " << c.text;
        // Searching must not alter the grid's fixed counts.
        EXPECT_EQ(grid.FixedRows(), 1);
        EXPECT_EQ(grid.FixedCols(), 0);
        // The select handler saw the line, so what depends on it follows.
        ASSERT_FALSE(selected.empty());
        // Every search, found or not, reports its result line to the select handler at column 1.
        EXPECT_EQ(selected.back(), (GridCoord{1, c.row}));
    }
}

// With no fixed rows the search starts from the header at row 0, yet a failed search still lands
// on row 1.
TEST_F(AddressGrid, FindNextFromTheTopKeepsTheGridsOwnFixedCounts) {
    GridSetFixed(grid, 0, 0);
    ASSERT_EQ(grid.Row(), 0);
    EXPECT_TRUE(GridFindNext(grid, "мир"_cp, {}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.FixedRows(), 0);
    grid.FocusCell(0, 0);
    EXPECT_FALSE(GridFindNext(grid, "нет"_cp, {}));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
}

// Without row select the search goes cell by cell: "основн" from (1, 1) finds column 2 of the same
// line, from (2, 1) moves on to (2, 3), and from (2, 3) wraps to (2, 1); "a1" from (1, 2) matches
// only the current cell and finds it again; the selection collapses to the found cell.
TEST(GridFindNext, CellGridsMatchOtherCellsOfTheCurrentLine) {
    StringGrid grid;
    grid.SetOptions(kGridDefaultOptions);
    Fill(grid, {{"", "Ключ"_cp, "Комментарий"_cp},
                {"1", "14 FF FF FF FF FF FF FF", "основной"_cp},
                {"0", "A1 00 00 0B 6D 2F 11 01", "запасной"_cp},
                {"0", "14 00 00 0A 44 19 52 01", "ещё основной"_cp}});
    GridSetFixed(grid, 0, 1);
    struct Case {
        GridCoord from;
        const char* text;
        GridCoord to;
    };
    const Case cases[] = {
        {{1, 1}, "основн", {2, 1}}, {{2, 1}, "основн", {2, 3}}, {{2, 3}, "ОСНОВН", {2, 1}},
        {{1, 1}, "14", {1, 3}},     {{1, 2}, "a1", {1, 2}},
    };
    for (const Case& c : cases) {
        GridSelectCell(grid, c.from.col, c.from.row);
        EXPECT_TRUE(GridFindNext(grid, cp1251::FromUtf8(c.text), {})) << c.text;
        EXPECT_EQ((GridCoord{grid.Col(), grid.Row()}), c.to) << c.text;
        EXPECT_EQ(grid.Selection(), (GridRect{c.to.col, c.to.row, c.to.col, c.to.row}));
    }
}

// With one fixed row the data index is row - 1, so row 3 gives 2 and -1 (the current row, 4) gives
// 3; the header, and the only row of a one-row grid, give -1.
TEST(GridDataRow, MapsLinesToListIndexes) {
    StringGrid grid;
    grid.SetRowCount(1);
    EXPECT_EQ(GridDataRow(grid, 0), -1);
    EXPECT_EQ(GridDataRow(grid, -1), -1);
    grid.SetRowCount(5);
    GridSetFixed(grid, 0, 1);
    grid.SetRow(4);
    EXPECT_EQ(GridDataRow(grid, 0), -1) << "the header";
    EXPECT_EQ(GridDataRow(grid, 3), 2);
    EXPECT_EQ(GridDataRow(grid, -1), 3) << "-1 is the current line";
}

class GridCopy : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetOptions(kGridDefaultOptions);
        Fill(grid,
             {{"№"_cp, "Улица"_cp, "скрыто"_cp, "Дом"_cp}, {"1", "Ёлочная"_cp, "x", "5"}, {"2", "Мира"_cp, "y", ""}});
        GridSetFixed(grid, 0, 1);
        // A width of -1 hides column 2, which copying leaves out but saving keeps.
        grid.SetColWidth(2, -1);
    }
    StringGrid grid;
};

TEST_F(GridCopy, AllAndSelectionLeaveOutHiddenColumns) {
    GridCopyAll(grid, kCfUnicodeText);
    // Each cell ends with a tab and each row with a newline; with kCfUnicodeText the Qt clipboard
    // holds Unicode, while ClipboardGetText returns the same text as CP1251.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(u"№\tУлица\tДом\t\n1\tЁлочная\t5\t\n2\tМира\t\t\n"));
    EXPECT_EQ(ClipboardGetText(), "№\tУлица\tДом\t\n1\tЁлочная\t5\t\n2\tМира\t\t\n"_cp);

    // The rectangle covers columns 1 to 3 and rows 1 to 2; hidden column 2 is dropped from the
    // copy.
    grid.SetSelection({1, 1, 3, 2});
    GridCopySelection(grid, kCfText);
    EXPECT_EQ(ClipboardGetText(), "Ёлочная\t5\t\nМира\t\t\n"_cp);
}

TEST_F(GridCopy, SaveWritesEveryCellWithCrLf) {
    TempDir dir;
    const std::string path = dir.File("grid.txt");
    // Filling the file with 500 bytes first proves that saving truncates it rather than
    // overwriting in place.
    WriteFileBytes(path, std::string(500, 'z'));
    ASSERT_TRUE(GridSaveText(grid, path));
    EXPECT_EQ(ReadFileBytes(path), "№\tУлица\tскрыто\tДом\t\r\n1\tЁлочная\tx\t5\t\r\n2\tМира\ty\t\t\r\n"_cp);

    // A path in a folder that does not exist makes the save return false.
    EXPECT_FALSE(GridSaveText(grid, dir.File("no/such/folder/grid.txt")));
}

}  // namespace
