#include "address_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Selected grid lines, as "2 3 4".
std::string Lines(const AddressSelection& s) {
    std::string out;
    for (std::size_t i = 0; i < s.Count(); ++i)
        if (s.IsSelected(i)) out += (out.empty() ? "" : " ") + std::to_string(i + 1);
    return out;
}

// Ten address lines; line 1 current and selected, as after a rebuild and
// the first change of the current line.
AddressSelection Fresh() {
    AddressSelection s;
    s.Reset(10);
    s.SelectLine(1);
    s.CellChanging(1);
    return s;
}

TEST(AddressSelection, NavigationTargets) {
    const GridLines at{5, 10, 4};
    EXPECT_EQ(NavigationTarget(NavKey::kPageUp, at), 2);
    EXPECT_EQ(NavigationTarget(NavKey::kPageUp, {2, 10, 4}), 1);
    EXPECT_EQ(NavigationTarget(NavKey::kPageDown, at), 8);
    EXPECT_EQ(NavigationTarget(NavKey::kPageDown, {9, 10, 4}), 10);
    EXPECT_EQ(NavigationTarget(NavKey::kEnd, at), 10);
    EXPECT_EQ(NavigationTarget(NavKey::kHome, at), 1);
    EXPECT_EQ(NavigationTarget(NavKey::kUp, {1, 10, 4}), 0);
    EXPECT_EQ(NavigationTarget(NavKey::kDown, {10, 10, 4}), 10);
    EXPECT_EQ(NavigationTarget(NavKey::kOther, at), -1);
}

TEST(AddressSelection, Clicks) {
    struct Press {
        int line;
        bool ctrl, shift;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        std::string selected;
        int anchor, end;
    };
    // anchor is where a shift range starts and end is its far end. A plain click moves the anchor
    // but leaves end alone, as the first case and the one ending a range show. A ctrl press sets
    // both to its line even when it unselects that line, but the only selected line stays
    // selected.
    const std::vector<Case> cases = {
        {"plain click", {{4, false, false}}, "4", 4, 1},
        {"ctrl on the only selected line keeps it", {{1, true, false}}, "1", 1, 1},
        {"ctrl adds", {{3, true, false}}, "1 3", 3, 3},
        {"ctrl on one of two unselects it", {{3, true, false}, {1, true, false}}, "3", 1, 1},
        {"shift spans from the anchor", {{2, false, false}, {5, false, true}}, "2 3 4 5", 2, 5},
        {"shift again moves the far end", {{2, false, false}, {5, false, true}, {3, false, true}}, "2 3", 2, 3},
        {"shift above the anchor", {{6, false, false}, {5, false, true}, {2, false, true}}, "2 3 4 5 6", 6, 2},
        {"a plain click ends a range", {{2, false, false}, {5, false, true}, {3, false, false}}, "3", 3, 5},
        {"ctrl then shift spans from the ctrl line",
         {{2, false, false}, {7, true, false}, {9, false, true}},
         "2 7 8 9",
         7,
         9},
    };
    for (const Case& c : cases) {
        AddressSelection s = Fresh();
        for (const Press& p : c.presses) EXPECT_TRUE(s.LeftPress(p.line, p.ctrl, p.shift)) << c.what;
        EXPECT_EQ(Lines(s), c.selected) << c.what;
        // The expected count is the spaces plus one, so every case's expected list must name at
        // least one line.
        EXPECT_EQ(s.SelectedCount(),
                  static_cast<std::size_t>(std::count(c.selected.begin(), c.selected.end(), ' ') + 1))
            << c.what;
        EXPECT_EQ(s.SelAnchor(), c.anchor) << c.what;
        EXPECT_EQ(s.SelEnd(), c.end) << c.what;
    }
}

TEST(AddressSelection, PressesOutsideTheLinesStop) {
    AddressSelection empty;
    empty.Reset(0);
    empty.CellChanging(0);
    EXPECT_FALSE(empty.LeftPress(0, false, false));

    AddressSelection s = Fresh();
    EXPECT_FALSE(s.LeftPress(0, false, false)) << "the header";
    EXPECT_EQ(Lines(s), "1");
    // The list shrank under an anchor left far down.
    s.LeftPress(9, false, false);
    s.Reset(5);
    s.SelectLine(5);
    EXPECT_FALSE(s.LeftPress(2, false, true));
    EXPECT_FALSE(s.Drag(3));
    EXPECT_EQ(Lines(s), "5");
}

TEST(AddressSelection, DraggingSelectsFromTheAnchorToTheMouse) {
    AddressSelection s = Fresh();
    s.LeftPress(3, false, false);
    for (int line : {4, 5, 6}) EXPECT_TRUE(s.Drag(line));
    EXPECT_EQ(Lines(s), "3 4 5 6");
    s.Drag(4);
    EXPECT_EQ(Lines(s), "3 4");
    s.Drag(3);
    EXPECT_EQ(Lines(s), "3") << "back on the anchor";
    // Dragging above the anchor selects upward, and end follows the mouse while the anchor stays
    // on 3.
    s.Drag(1);
    EXPECT_EQ(Lines(s), "1 2 3");
    EXPECT_EQ(s.SelEnd(), 1);
}

TEST(AddressSelection, Keys) {
    struct Step {
        NavKey key;
        bool shift, ctrl;
        int current;  // the grid's current line when the key arrives
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string selected;
        int end;
    };
    const std::vector<Case> cases = {
        {"down", {{NavKey::kDown, false, false, 1}}, "2", 2},
        {"up on line 1 changes nothing", {{NavKey::kUp, false, false, 1}}, "1", 1},
        {"shift+down twice", {{NavKey::kDown, true, false, 1}, {NavKey::kDown, true, false, 2}}, "1 2 3", 3},
        {"shift+down on the last line stays on it",
         {{NavKey::kEnd, false, false, 1}, {NavKey::kDown, true, false, 10}},
         "10",
         10},
        {"shift+up shrinks a range",
         {{NavKey::kDown, true, false, 1}, {NavKey::kDown, true, false, 2}, {NavKey::kUp, true, false, 3}},
         "1 2",
         2},
        {"ctrl+end is end", {{NavKey::kEnd, true, true, 1}}, "10", 10},
        {"ctrl+down leaves the selection", {{NavKey::kDown, false, true, 1}}, "1", 1},
        {"page down", {{NavKey::kPageDown, false, false, 1}}, "4", 4},
        {"shift+home",
         {{NavKey::kDown, false, false, 1}, {NavKey::kDown, false, false, 2}, {NavKey::kHome, true, false, 3}},
         "1 2 3",
         1},
        {"another key", {{NavKey::kOther, false, false, 1}}, "1", 1},
    };
    for (const Case& c : cases) {
        AddressSelection s = Fresh();
        for (const Step& step : c.steps) s.Key(step.key, step.shift, step.ctrl, {step.current, 10, 4});
        EXPECT_EQ(Lines(s), c.selected) << c.what;
        EXPECT_EQ(s.SelEnd(), c.end) << c.what;
    }
}

TEST(AddressSelection, WheelMovesOneSelectedLineAndLeavesSeveral) {
    AddressSelection s = Fresh();
    EXPECT_TRUE(s.Wheel(true, {1, 10, 4}));
    EXPECT_EQ(Lines(s), "2");
    EXPECT_EQ(s.SelAnchor(), 2);
    EXPECT_FALSE(s.Wheel(false, {1, 10, 4})) << "no line above line 1";

    s.LeftPress(4, true, false);
    s.LeftPress(6, true, false);
    // With several lines selected, the wheel moves nothing and returns false.
    EXPECT_FALSE(s.Wheel(true, {6, 10, 4}));
    EXPECT_EQ(Lines(s), "2 4 6");
}

TEST(AddressSelection, ARebuildDropsTheSelection) {
    AddressSelection s = Fresh();
    s.LeftPress(5, false, true);
    // Reset clears the selected lines but keeps anchor and end; the shift press at 5 had left the
    // anchor on 1.
    s.Reset(10);
    EXPECT_EQ(Lines(s), "");
    EXPECT_EQ(s.SelAnchor(), 1) << "anchor and end outlive a rebuild";
    s.SelectLine(3);
    EXPECT_EQ(Lines(s), "3");
    EXPECT_TRUE(s.AtMostOneSelected());
}

}  // namespace
