#pragma once
// The multi-line selection of the address list and the rules by which
// clicks, drags, keys and the wheel change it. The window passes in the grid
// lines its events report (line 0 is the header, line n shows address n - 1)
// and repaints from IsSelected afterwards.
//
// Three states of an address line are kept apart: the grid's current line
// (the grid's own), the selected lines (here) and the marks (in the rows).

#include <cstddef>
#include <cstdint>
#include <vector>

// Keys that move the current line of the address grid.
enum class NavKey { kOther, kPageUp, kPageDown, kEnd, kHome, kUp, kDown };

// Where the grid stands when a key or the wheel arrives.
struct GridLines {
    int current = 0;  // the current line
    int last = 0;     // the last line (line count - 1)
    int visible = 1;  // lines wholly in view
};

// The line a navigation key moves to; -1 for kOther.
int NavigationTarget(NavKey key, const GridLines& at);

class AddressSelection {
public:
    // A rebuild of the address list: `count` lines, none selected. The
    // anchor and the end keep their lines, which may now be past the end.
    void Reset(std::size_t count);

    std::size_t Count() const { return selected_.size(); }
    bool IsSelected(std::size_t i) const { return i < selected_.size() && selected_[i] != 0; }
    std::size_t SelectedCount() const { return selectedCount_; }
    bool AtMostOneSelected() const { return selectedCount_ < 2; }

    // The address index a grid line shows, or -1: the header, an empty
    // list, or a line past the list (an anchor left from a longer list).
    int DataRow(int line) const;

    void ClearSelection();
    void ClearSelectionRange(int a, int b);
    void SelectRange(int a, int b);
    // Selects an unselected item; unselects a selected one unless it is the
    // only one, so that one selected line always stays.
    void ToggleSelection(int i);
    // Selects the item of a grid line; other lines keep their state.
    void SelectLine(int line);

    // Grid lines; 0 means not set. Once set they are never 0 again.
    int SelAnchor() const { return anchor_; }
    int SelEnd() const { return end_; }

    // The grid is about to leave `currentLine` for another.
    void CellChanging(int currentLine);
    // A left press on grid line `line`, which the grid has just made current.
    // False when it stopped because a line showed no address.
    bool LeftPress(int line, bool ctrl, bool shift);
    // The mouse moved to grid line `line` with the left button held.
    bool Drag(int line);
    // A key, before the grid moves its current line to the same target.
    // Ctrl with Home or End counts as the plain key.
    bool Key(NavKey key, bool shift, bool ctrl, const GridLines& at);
    // One notch of the wheel, before the grid moves its current line by one;
    // leaves two or more selected lines alone.
    bool Wheel(bool down, const GridLines& at);

private:
    std::vector<uint8_t> selected_;
    std::size_t selectedCount_ = 0;
    int anchor_ = 0;
    int end_ = 0;
};
