// The address and key grids as a user drives them: the selection of address
// lines by mouse, keys and wheel, the colours of marked and selected lines,
// the house cell's two colours, the comment hint and the pop-up menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include "Cp1251.h"
#include "ShadowLabel.h"
#include "child_form.h"
#include "system_colors.h"
#include "window_fixtures.h"

namespace {

// Fixture that opens a database window and drives its address grid SG_Streets as a user would.
// Every helper reads form, so OpenEight or the test itself must set it first.
class GridsTest : public WindowTest {
protected:
    // Eight addresses of one key each: Мира 1 to Мира 8.
    TChildForm* OpenEight() {
        // With one key per address, each of the eight rows becomes its own grid line. Grid line n
        // is Мира n, and its key grid shows the single key with comment "кв. n".
        std::vector<BaseRecord> rows;
        for (int house = 1; house <= 8; ++house)
            rows.push_back(
                Row("Мира", std::to_string(house), 0, 0, "0100000000000001", true, "кв. " + std::to_string(house)));
        form = Open(WriteDatabase(dir.File("eight.dbf"), rows));
        return form;
    }
    StringGrid& Streets() { return *form->SG_Streets; }
    QPoint At(int line, int col = 1) { return Streets().CellRect(col, line).center(); }
    void Click(int line, Qt::KeyboardModifiers modifiers = {}) {
        // Mouse events go to the viewport, in the viewport coordinates that CellRect returns.
        QTest::mouseClick(Streets().viewport(), Qt::LeftButton, modifiers, At(line));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&Streets(), key, modifiers); }
    // Builds one vertical wheel step at the current line. A delta of -120 turns towards later
    // lines, as the wheel test shows the current line going from 1 to 2.
    void Wheel(int delta) {
        const QPoint pos = At(Streets().Row());
        QWheelEvent wheel(pos, Streets().viewport()->mapToGlobal(pos), {}, {0, delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        // sendEvent delivers synchronously, so the grid has already moved when Wheel returns.
        QApplication::sendEvent(Streets().viewport(), &wheel);
    }
    // Selected grid lines, as "2 3 4".
    std::string Selected() {
        // Selection index 0 is the first address, while grid lines start at 1 below the header,
        // hence i + 1. Indices 1 and 2 give "2 3"; nothing selected gives "".
        std::string out;
        for (std::size_t i = 0; i < form->Selection().Count(); ++i)
            if (form->Selection().IsSelected(i)) out += (out.empty() ? "" : " ") + std::to_string(i + 1);
        return out;
    }
    // Grabs the viewport as drawn and reads one pixel dx, dy inside the cell's top-left corner,
    // away from the cell's edge.
    QColor Pixel(const StringGrid& grid, int col, int line, int dx = 3, int dy = 3) {
        const QRect cell = grid.CellRect(col, line);
        return grid.viewport()->grab().toImage().pixelColor(cell.left() + dx, cell.top() + dy);
    }

    TChildForm* form = nullptr;
};

TEST_F(GridsTest, ClicksCtrlAndShift) {
    ASSERT_NE(OpenEight(), nullptr);
    // A plain click makes the line current and its only selected line, and loads that address's
    // key into SG_Keys.
    Click(2);
    EXPECT_EQ(Selected(), "2");
    EXPECT_EQ(Streets().Row(), 2);
    EXPECT_EQ(LineText(*form->SG_Keys, 1), "1|01 00 00 00 00 00 00 01|кв. 2") << "the keys of the current line";
    Click(5, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "2 3 4 5");
    Click(3);
    EXPECT_EQ(Selected(), "3");
    Click(3, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "3") << "the only selected line stays selected";
    Click(6, Qt::ControlModifier);
    Click(8, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "3 6 8");
    // A second Ctrl-click on a selected line that is not the only one drops it.
    Click(6, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "3 8");
    // Any rebuild leaves the current line selected and nothing else.
    form->UpdateViews(false);
    // Compared with Row() rather than a fixed number: the check is that the selection matches
    // whatever line the clicks left current.
    EXPECT_EQ(Selected(), std::to_string(Streets().Row()));
}

TEST_F(GridsTest, DraggingSelectsFromWhereThePressWas) {
    ASSERT_NE(OpenEight(), nullptr);
    QTest::mousePress(Streets().viewport(), Qt::LeftButton, {}, At(2));
    for (int line : {3, 4, 5}) QTest::mouseMove(Streets().viewport(), At(line));
    EXPECT_EQ(Selected(), "2 3 4 5");
    QTest::mouseMove(Streets().viewport(), At(3));
    EXPECT_EQ(Selected(), "2 3");
    QTest::mouseRelease(Streets().viewport(), Qt::LeftButton, {}, At(3));
    // The release makes the line under the cursor current.
    EXPECT_EQ(Streets().Row(), 3);
}

TEST_F(GridsTest, KeysMoveAndSpanTheSelection) {
    ASSERT_NE(OpenEight(), nullptr);
    // Focus comes first so the keys reach the grid as they would from a user.
    Streets().setFocus();
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), "2");
    EXPECT_EQ(Streets().Row(), 2);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "2 3 4");
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "2 3");
    // End drops the span and goes to the last line, 8.
    Key(Qt::Key_End);
    EXPECT_EQ(Selected(), "8");
    EXPECT_EQ(Streets().Row(), 8);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "8") << "the end stays on the last line";
    EXPECT_EQ(form->Selection().SelEnd(), 8);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "1");
    Key(Qt::Key_Up);
    EXPECT_EQ(Selected(), "1");
    EXPECT_EQ(Streets().Row(), 1);
}

TEST_F(GridsTest, TheWheelMovesOneSelectedLineButNotSeveral) {
    ASSERT_NE(OpenEight(), nullptr);
    Wheel(-120);
    EXPECT_EQ(Streets().Row(), 2);
    EXPECT_EQ(Selected(), "2");
    Wheel(120);
    EXPECT_EQ(Selected(), "1");
    // Ctrl-clicks on 3 and 5 leave three lines selected, with 5 current. A wheel step then moves
    // only the current line, from 5 to 6.
    Click(3, Qt::ControlModifier);
    Click(5, Qt::ControlModifier);
    Wheel(-120);
    EXPECT_EQ(Selected(), "1 3 5");
    EXPECT_EQ(Streets().Row(), 6) << "the grid still moves its current line";
}

TEST_F(GridsTest, MarkedSelectedAndCurrentLinesHaveTheirColours) {
    ASSERT_NE(OpenEight(), nullptr);
    // Marks are set straight in the model. UpdateViews(false) is needed before the grid and the
    // counter show them.
    form->Model().Rows[3].Marked = true;  // Мира 4
    form->Model().Rows[0].Marked = true;  // Мира 1, the current line
    form->UpdateViews(false);
    EXPECT_EQ(form->SL_CountSelected->Caption(), "2");
    // Column 0 holds the mark as a digit.
    EXPECT_EQ(Streets().Cell(0, 4), "1");
    const QColor lightGreen(0xE8, 0xFF, 0xE8);
    // A marked line that is neither current nor selected is light green across its columns,
    // checked here in columns 1 and 3.
    EXPECT_EQ(Pixel(Streets(), 1, 4), lightGreen);
    EXPECT_EQ(Pixel(Streets(), 3, 4), lightGreen);
    EXPECT_EQ(Pixel(Streets(), 1, 1), ClHighlight()) << "the current line whatever its mark";
    // On an unmarked line, column 1 has its own background and column 2 is white.
    EXPECT_EQ(Pixel(Streets(), 1, 6), QColor(0xFF, 0xF2, 0xDE));
    EXPECT_EQ(Pixel(Streets(), 2, 6), QColor(Qt::white));
    Click(4, Qt::ControlModifier);
    Click(6, Qt::ControlModifier);
    EXPECT_EQ(Pixel(Streets(), 1, 4), ClHighlight()) << "a selected line looks like the current one";
    EXPECT_EQ(Pixel(Streets(), 3, 6), ClHighlight());
    // Row 0 is marked, yet its key grid line keeps the key grid's own background.
    EXPECT_EQ(Pixel(*form->SG_Keys, 1, 1), QColor(0xF4, 0xF6, 0xE8)) << "no marks in the key grid";
}

TEST_F(GridsTest, TheHouseNumberAndTheRestInTwoColours) {
    std::vector<BaseRecord> rows;
    // Six houses of one street, each on its own grid line. The table below says which of them show
    // a second colour.
    for (const char* house : {"12а", "12/3", "12", "а", "0а", "-7б"}) rows.push_back(Row("Мира", house, 0, 0));
    form = Open(WriteDatabase(dir.File("houses.dbf"), rows));
    ASSERT_NE(form, nullptr);
    // Column 2 is widened to 120 pixels so the whole of each house text is drawn inside the cell.
    Streets().SetColWidth(2, 120);
    // One grab serves every case, since nothing is drawn anew between them.
    const QImage image = Streets().viewport()->grab().toImage();
    struct Inks {
        int blue = 0, red = 0;
    };
    // Counts strongly blue and strongly red pixels in the line's house cell, so the two text
    // colours are found while light backgrounds are passed over.
    auto inks = [&](int line) {
        Inks found;
        const QRect cell = Streets().CellRect(2, line);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 80 && c.green() < 80) ++found.blue;
                if (c.red() > 150 && c.green() < 60 && c.blue() < 60) ++found.red;
            }
        return found;
    };
    struct Case {
        const char* house;
        bool split;
    };
    // Every house shows blue ink; red ink appears only for "12а", "12/3" and "-7б".
    const Case cases[] = {{"12а", true}, {"12/3", true}, {"12", false}, {"а", false}, {"0а", false}, {"-7б", true}};
    for (const Case& c : cases) {
        int line = 0;
        // Cells hold Cp1251 bytes, so they are converted to UTF-8 before being compared with the
        // case's text.
        for (int r = 2; r < Streets().RowCount(); ++r)  // line 1 is current and drawn highlighted
            if (cp1251::ToUtf8(Streets().Cell(2, r)) == c.house) line = r;
        if (line == 0) continue;
        const Inks found = inks(line);
        EXPECT_GT(found.blue, 0) << c.house;
        EXPECT_EQ(found.red > 0, c.split) << c.house;
    }
}

TEST_F(GridsTest, ALongCommentIsReadAsAHint) {
    ASSERT_NE(OpenEight(), nullptr);
    StringGrid& keys = *form->SG_Keys;
    // Sends a plain mouse move, with no button, to the key grid's viewport at a cell's centre.
    auto move = [&](int col, int line) {
        const QPoint pos = keys.CellRect(col, line).center();
        QMouseEvent event(QEvent::MouseMove, pos, keys.viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(keys.viewport(), &event);
    };
    move(1, 1);
    move(2, 1);
    EXPECT_EQ(cp1251::ToUtf8(keys.Hint()), "кв. 1") << "after moving within its line";
    keys.SetHint("");
    move(2, 0);
    move(2, 1);
    EXPECT_EQ(keys.Hint(), "") << "not on entering the line";
}

TEST_F(GridsTest, TheRightButtonShowsTheGridsMenus) {
    ASSERT_NE(OpenEight(), nullptr);
    QTest::mouseClick(Streets().viewport(), Qt::RightButton, {}, At(3));
    EXPECT_TRUE(form->PM_StreetsGridMenu->isVisible());
    EXPECT_EQ(Selected(), "1") << "the menu leaves the selection";
    // Each menu is hidden before the next click, so one visibility check does not carry over to
    // the next.
    form->PM_StreetsGridMenu->hide();
    StringGrid& keys = *form->SG_Keys;
    QTest::mouseClick(keys.viewport(), Qt::RightButton, {}, keys.CellRect(1, 1).center());
    EXPECT_TRUE(form->PM_KeysGridMenu->isVisible());
    form->PM_KeysGridMenu->hide();
    QTest::mouseClick(Streets().viewport(), Qt::RightButton, {}, Streets().CellRect(1, 0).center());
    EXPECT_FALSE(form->PM_StreetsGridMenu->isVisible()) << "not on the header";
}

}  // namespace
