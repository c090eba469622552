/*
 * Drives StringGrid with real mouse, key and wheel events on a shown, focused widget. It checks
 * the current cell, the selection, scrolling, and the order in which the handler callbacks fire.
 * The GridTest fixture builds a grid of 3 columns and 101 lines with one fixed header line and
 * fills every cell with "col:row". The fixture logs each OnSelectCell, OnMouseDown and OnDblClick
 * call together with the current line at that moment, so a test can check both order and timing.
 * OnSelectCell answers with allowSelect, which lets a test refuse a move. A separate test on a
 * fresh grid checks that painting touches only the cells in view.
 */
#include "string_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "shift_state.h"

using namespace cp1251_literals;

namespace {

// Lines 20 high and columns 50 wide, 21 and 51 with their lines; the view
// holds the header and ten body lines.
constexpr int kRowExtent = 21;
// MouseCoordAndHiddenColumns uses multiples of these extents to hit cell edges exactly: x=51, y=21
// is the first pixel of cell (1,1).
constexpr int kColExtent = 51;

class GridTest : public ::testing::Test {
protected:
    // Scroll bars are off so the viewport is exactly the window. A height of 11*21 fits the header
    // plus ten body lines, which NavigationKeys asserts through VisibleRowCount. A width of
    // 3*51+20 leaves 20 pixels past the last column.
    void SetUp() override {
        grid.setFrameShape(QFrame::NoFrame);
        grid.SetDefaultRowHeight(20);
        grid.SetDefaultColWidth(50);
        grid.SetColCount(3);
        grid.SetRowCount(101);
        grid.SetFixedCols(0);
        grid.SetFixedRows(1);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.resize(3 * kColExtent + 20, 11 * kRowExtent);
        for (int r = 0; r < grid.RowCount(); ++r)
            for (int c = 0; c < grid.ColCount(); ++c) grid.SetCell(c, r, std::to_string(c) + ":" + std::to_string(r));
        grid.show();
        grid.activateWindow();
        // Key tests need an active, focused window; the ASSERT stops the test before its body runs
        // if activation never happens.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        // The log records the current line from inside the handler, so an entry shows whether the
        // grid had already moved when the callback ran.
        grid.OnSelectCell = [this](int col, int row, bool& canSelect) {
            log.push_back("select " + std::to_string(col) + "," + std::to_string(row) + " from " +
                          std::to_string(grid.Row()));
            canSelect = allowSelect;
        };
        // kSsDouble marks the press that comes with a double click; the double-click test relies
        // on that.
        grid.OnMouseDown = [this](Qt::MouseButton button, unsigned shift, int, int) {
            log.push_back(std::string(button == Qt::LeftButton ? "down left" : "down other") +
                          (shift & kSsDouble ? " double" : "") + " at " + std::to_string(grid.Row()));
        };
        grid.OnDblClick = [this] { log.push_back("dblclick at " + std::to_string(grid.Row())); };
    }

    // As the address grid: whole rows, no block selection.
    void UseWholeRows() { grid.SetOptions((kGridDefaultOptions | kGridRowSelect) & ~kGridRangeSelect); }

    // The centre of the cell rectangle in viewport coordinates, so clicks land inside the cell
    // whatever the grid lines cost.
    QPoint At(int col, int row) const { return grid.CellRect(col, row).center(); }
    void Click(int col, int row, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(grid.viewport(), button, mods, At(col, row));
    }

    StringGrid grid;
    std::vector<std::string> log;
    bool allowSelect = true;
};

TEST_F(GridTest, LeftPressMovesTheCurrentLineBeforeTheHandlerSeesIt) {
    UseWholeRows();
    Click(1, 3);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "select 1,3 from 1");
    EXPECT_EQ(log[1], "down left at 3");
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 0) << "a whole-row grid keeps its column at the first body column";
}

TEST_F(GridTest, RefusedSelectionKeepsTheCellAndStillReportsThePress) {
    allowSelect = false;
    Click(2, 4);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "down left at 1");
}

// Both presses reach OnMouseDown, but neither produces an OnSelectCell entry: only a left press on
// a body cell moves the grid.
TEST_F(GridTest, RightPressAndPressesOnFixedCellsMoveNothing) {
    Click(1, 5, {}, Qt::RightButton);
    Click(1, 0);  // the header line is fixed
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"down other at 1", "down left at 1"}));
}

// The log is cleared after the first click so that only the double-click events remain; the
// release after the double press is sent on its own.
TEST_F(GridTest, DoubleClickRunsItsHandlerBeforeTheDoublePress) {
    Click(0, 2);
    log.clear();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, At(0, 2));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, At(0, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"dblclick at 2", "down left double at 2"}));
}

TEST_F(GridTest, KeyDownComesFirstAndMayKeepTheGridFromMoving) {
    UseWholeRows();
    std::vector<std::string> keys;
    bool swallow = false;
    grid.OnKeyDown = [&](int& key, unsigned) {
        keys.push_back("down at " + std::to_string(grid.Row()));
        if (swallow) key = 0;
    };
    grid.OnKeyPress = [&](char& key) { keys.push_back("press " + std::to_string(static_cast<int>(key))); };
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    swallow = true;
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"down at 1", "down at 2", "down at 2", "press 13", "down at 2", "press 32"}));
}

TEST_F(GridTest, NavigationKeysOfAWholeRowGrid) {
    UseWholeRows();
    ASSERT_EQ(grid.VisibleRowCount(), 10);
    const int last = grid.RowCount() - 1;
    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int to;
    };
    const Case cases[] = {
        {1, Qt::Key_Up, {}, 1},
        {5, Qt::Key_Up, {}, 4},
        {last, Qt::Key_Down, {}, last},
        {5, Qt::Key_PageDown, {}, 14},
        {last - 3, Qt::Key_PageDown, {}, last},
        {14, Qt::Key_PageUp, {}, 5},
        {4, Qt::Key_PageUp, {}, 1},
        {50, Qt::Key_Home, {}, 1},
        {50, Qt::Key_End, {}, last},
        {50, Qt::Key_Home, Qt::ControlModifier, 1},
        {50, Qt::Key_End, Qt::ControlModifier, last},
    };
    for (const Case& c : cases) {
        grid.SetRow(c.from);
        QTest::keyClick(&grid, c.key, c.mods);
        EXPECT_EQ(grid.Row(), c.to) << "from " << c.from << " key " << c.key;
        // After every move the grid must have scrolled so that the current line is between TopRow
        // and TopRow+9.
        EXPECT_GE(grid.Row(), grid.TopRow());
        EXPECT_LT(grid.Row(), grid.TopRow() + grid.VisibleRowCount()) << "the current line is in view";
    }
}

TEST_F(GridTest, WheelMovesTheCurrentLineUnlessTheHandlerTookIt) {
    bool handled = false;
    int downs = 0;
    grid.OnMouseWheelDown = [&](unsigned, const QPoint&, bool& h) {
        ++downs;
        h = handled;
    };
    auto wheel = [&](int delta) {
        QWheelEvent event(At(1, 3), grid.viewport()->mapToGlobal(At(1, 3)), {}, {0, delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
    };
    wheel(-240);  // two notches down
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(grid.Row(), 3);
    handled = true;
    wheel(-120);
    EXPECT_EQ(grid.Row(), 3);
    wheel(120);
    EXPECT_EQ(grid.Row(), 2);
    grid.SetRow(1);
    wheel(120);
    EXPECT_EQ(grid.Row(), 1) << "the header line is fixed";
}

// Changing the fixed line count puts the current cell and TopRow on the first body cell without
// calling OnSelectCell. Setting the same count again changes nothing, so the log holds only the
// selection made by SetRow(7).
TEST_F(GridTest, ChangingTheFixedCountsStartsAtTheFirstBodyCellWithoutSelectCell) {
    grid.SetRow(40);
    log.clear();
    grid.SetFixedRows(0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.TopRow(), 0);
    grid.SetFixedRows(1);
    EXPECT_EQ(grid.Row(), 1);
    grid.SetRow(7);
    grid.SetFixedRows(1);  // the same count changes nothing
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"select 0,7 from 1"}));
}

// Shrinking to 5 lines clamps the current line to 4 and TopRow back to 1. A count of 0 becomes 1
// and drops the fixed count to 0. Lines that grow back are empty rather than holding the old "c:r"
// text.
TEST_F(GridTest, ShrinkingClampsTheCurrentAndTopLines) {
    grid.SetRow(90);
    EXPECT_GT(grid.TopRow(), 1);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.TopRow(), 1) << "all lines fit, so nothing is scrolled";
    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0) << "fixed lines stay below the count";
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cell(1, 2), "") << "lines that come back start empty";
}

// FillRows gives the callback each line from 2 onward, clipped to the lines the grid has (2..4,
// not up to 10). The span it passes is the line's own cells, written in place. Writing row*10+col
// gives "20" at (0,2) and "42" at (2,4).
TEST_F(GridTest, FillRowsWritesEachLinesCellsInPlace) {
    grid.SetColCount(3);
    grid.SetRowCount(5);
    const std::string before = grid.Cell(0, 1);
    std::vector<int> lines;
    grid.FillRows(2, 10, [&](int row, std::span<std::string> cells) {
        lines.push_back(row);
        ASSERT_EQ(cells.size(), 3u);
        for (std::size_t c = 0; c < cells.size(); ++c) cells[c].assign(std::to_string(row * 10 + static_cast<int>(c)));
    });
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4})) << "only the lines the grid has";
    EXPECT_EQ(grid.Cell(0, 2), "20");
    EXPECT_EQ(grid.Cell(2, 4), "42");
    EXPECT_EQ(grid.Cell(0, 1), before) << "lines before the first are left alone";
}

// TopRow is clamped to RowCount-10 = 91 so the last page stays full. The scroll bar value is
// TopRow minus the one fixed line in both directions: setting the bar to 20 gives TopRow 21.
TEST_F(GridTest, TopRowIsClampedAndTheScrollBarFollows) {
    grid.SetTopRow(1000);
    EXPECT_EQ(grid.TopRow(), grid.RowCount() - 10);
    EXPECT_EQ(grid.verticalScrollBar()->value(), grid.TopRow() - 1);
    grid.verticalScrollBar()->setValue(20);
    EXPECT_EQ(grid.TopRow(), 21);
    grid.SetTopRow(0);
    EXPECT_EQ(grid.TopRow(), 1) << "fixed lines never scroll";
}

// Shift-click stretches the selection from the current cell (0,2) to (2,4) but leaves the current
// cell where it was. After a plain click at (1,3), shift-arrows push the far end to (2,4). A plain
// Up then leaves only the single cell (2,3), one line above that far end.
TEST_F(GridTest, RangeSelectionByShiftClickAndShiftArrows) {
    Click(0, 2);
    Click(2, 4, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (GridRect{0, 2, 2, 4}));
    EXPECT_EQ(grid.Row(), 2) << "shift-click moves the far end, not the current cell";
    Click(1, 3);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (GridRect{1, 3, 2, 4}));
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Selection(), (GridRect{2, 3, 2, 3}));
}

// With one fixed column in whole-row mode, both a click and SetSelection widen the selection to
// body columns 1..2 of the line.
TEST_F(GridTest, WholeRowSelectionSpansTheBodyColumns) {
    grid.SetFixedCols(1);
    UseWholeRows();
    Click(2, 6);
    EXPECT_EQ(grid.Selection(), (GridRect{1, 6, 2, 6}));
    grid.SetSelection({2, 8, 2, 8});
    EXPECT_EQ(grid.Selection(), (GridRect{1, 8, 2, 8}));
}

TEST_F(GridTest, DraggingMovesTheLineOfAWholeRowGridAndTheFarEndOfARange) {
    UseWholeRows();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, At(1, 2));
    QTest::mouseMove(grid.viewport(), At(1, 5));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, At(1, 5));
    EXPECT_EQ(grid.Row(), 5);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "down left at 2");
    EXPECT_EQ(log.back(), "select 1,5 from 2");

    grid.SetOptions(kGridDefaultOptions);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, At(0, 2));
    QTest::mouseMove(grid.viewport(), At(2, 6));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, At(2, 6));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Selection(), (GridRect{0, 2, 2, 6}));
}

// The point (50,10) is on the line at the right of column 0 inside the header, and dragging it 30
// pixels right makes the width 80. Without kGridColSizing the second drag, starting on the new
// line at x=80, leaves the width unchanged.
TEST_F(GridTest, ColumnLinesInTheHeaderCanBeDragged) {
    grid.SetOptions(grid.Options() | kGridColSizing);
    const QPoint line(50, 10);  // right line of column 0 in the header
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, line);
    QTest::mouseMove(grid.viewport(), line + QPoint(30, 0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, line + QPoint(30, 0));
    EXPECT_EQ(grid.ColWidth(0), 80);
    EXPECT_TRUE(log.empty()) << "sizing is not a press on a cell";

    grid.SetOptions(kGridDefaultOptions);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(80, 10));
    QTest::mouseMove(grid.viewport(), QPoint(120, 10));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(120, 10));
    EXPECT_EQ(grid.ColWidth(0), 80) << "without the option the lines stay";
}

// MouseCoord steps 51 pixels per column and 21 per line, and gives column -1 past the last column.
// A width of -1 hides column 1, so x=52 falls in column 2, column 1's rect is empty, and Right
// from column 0 skips it.
TEST_F(GridTest, MouseCoordAndHiddenColumns) {
    EXPECT_EQ(grid.MouseCoord(0, 0), (GridCoord{0, 0}));
    EXPECT_EQ(grid.MouseCoord(kColExtent, kRowExtent), (GridCoord{1, 1}));
    EXPECT_EQ(grid.MouseCoord(3 * kColExtent + 5, 5), (GridCoord{-1, 0}));
    grid.SetColWidth(1, -1);
    EXPECT_EQ(grid.MouseCoord(kColExtent + 1, kRowExtent), (GridCoord{2, 1}));
    EXPECT_TRUE(grid.CellRect(1, 1).isEmpty());
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 2) << "the arrow steps over the hidden column";
}

// ActivateHint shows the Cp1251 hint as the same Unicode tooltip text at once. CancelHint hides
// it, and the loop waits up to 50×20 ms for the tooltip to close. A hover ToolTip event shows the
// hint only after SetShowHint(true).
TEST_F(GridTest, HintIsShownOnRequestAndOnHover) {
    grid.SetHint("Запасной, у консьержа"_cp);
    grid.ActivateHint();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Запасной, у консьержа"));
    grid.CancelHint();
    for (int i = 0; i < 50 && QToolTip::isVisible(); ++i) QTest::qWait(20);
    EXPECT_FALSE(QToolTip::isVisible());

    QHelpEvent hover(QEvent::ToolTip, At(1, 2), grid.viewport()->mapToGlobal(At(1, 2)));
    QApplication::sendEvent(grid.viewport(), &hover);
    EXPECT_FALSE(QToolTip::isVisible()) << "hover hints are off by default";
    grid.SetShowHint(true);
    QApplication::sendEvent(grid.viewport(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    grid.CancelHint();
}

TEST(StringGridPaint, OnlyTheCellsInViewArePainted) {
    StringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(100001);
    grid.SetDefaultRowHeight(20);
    grid.resize(400, 300);
    std::vector<GridCoord> drawn;
    grid.OnDrawCell = [&](int col, int row, QPainter&, const QRect& rect, unsigned state) {
        drawn.push_back({col, row});
        EXPECT_EQ(rect, grid.CellRect(col, row));
        EXPECT_EQ((state & kGdFixed) != 0, col < 1 || row < 1);
    };
    grid.SetTopRow(50000);
    (void)grid.grab();
    ASSERT_FALSE(drawn.empty());
    EXPECT_LE(drawn.size(), 5u * 16u);
    for (const GridCoord& cell : drawn) EXPECT_TRUE(cell.row == 0 || (cell.row >= 50000 && cell.row < 50016));
}

}  // namespace
