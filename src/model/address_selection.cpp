/*
 * Keeps one flag byte per address line plus a running count of the set ones, and turns grid events
 * into changes of them. Handlers map grid lines to address indices through DataRow (line n is
 * index n - 1) and return false as soon as a line they need shows no address. The anchor and end
 * are grid lines: CellChanging sets both on the first move, and presses, drags and shift keys need
 * the anchor on an address. A range change first clears the span the old range covered, so
 * shrinking a range unselects lines.
 */
#include "address_selection.h"

#include <algorithm>

int NavigationTarget(NavKey key, const GridLines& at) {
    switch (key) {
        case NavKey::kPageUp:
            return std::max(at.current - at.visible + 1, 1);
        case NavKey::kPageDown:
            return std::min(at.current + at.visible - 1, at.last);
        case NavKey::kEnd:
            return at.last;
        case NavKey::kHome:
            return 1;
        case NavKey::kUp:
            return at.current - 1;
        case NavKey::kDown:
            return std::min(at.current + 1, at.last);
        case NavKey::kOther:
            break;
    }
    return -1;
}

void AddressSelection::Reset(std::size_t count) {
    selected_.assign(count, 0);
    selectedCount_ = 0;
}

int AddressSelection::DataRow(int line) const {
    if (selected_.empty() || line <= 0 || static_cast<std::size_t>(line) > selected_.size()) return -1;
    return line - 1;
}

void AddressSelection::ClearSelection() {
    std::fill(selected_.begin(), selected_.end(), 0);
    selectedCount_ = 0;
}

void AddressSelection::ClearSelectionRange(int a, int b) {
    const int last = static_cast<int>(selected_.size()) - 1;
    // The bounds may come in either order and are clamped to the list, so a range reaching past a
    // shrunk list stays inside it.
    for (int i = std::max(0, std::min(a, b)); i <= std::min(last, std::max(a, b)); ++i) {
        // Subtracting the byte (0 or 1) keeps the count right when only some lines of the range
        // were selected.
        selectedCount_ -= selected_[static_cast<std::size_t>(i)];
        selected_[static_cast<std::size_t>(i)] = 0;
    }
}

void AddressSelection::SelectRange(int a, int b) {
    const int last = static_cast<int>(selected_.size()) - 1;
    for (int i = std::max(0, std::min(a, b)); i <= std::min(last, std::max(a, b)); ++i) {
        // Adds 1 only for lines not yet selected, so overlapping ranges are not counted twice.
        selectedCount_ += 1 - selected_[static_cast<std::size_t>(i)];
        selected_[static_cast<std::size_t>(i)] = 1;
    }
}

void AddressSelection::ToggleSelection(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= selected_.size()) return;
    uint8_t& item = selected_[static_cast<std::size_t>(i)];
    if (!item) {
        item = 1;
        ++selectedCount_;
    } else if (!AtMostOneSelected()) {
        item = 0;
        --selectedCount_;
    }
}

void AddressSelection::SelectLine(int line) {
    const int i = DataRow(line);
    if (i >= 0) SelectRange(i, i);
}

void AddressSelection::CellChanging(int currentLine) {
    // Only the first change sets them; later moves leave anchor and end to the handlers.
    if (anchor_ == 0) anchor_ = end_ = currentLine;
}

bool AddressSelection::LeftPress(int line, bool ctrl, bool shift) {
    const int a = DataRow(anchor_), b = DataRow(line);
    // With the anchor still 0, DataRow gives -1, so a press before any cell change does nothing.
    if (a < 0 || b < 0) return false;
    if (ctrl) {
        anchor_ = end_ = line;
        ToggleSelection(b);
    } else if (shift) {
        if (end_ <= 0) end_ = line;
        const int e = DataRow(end_);
        if (e < 0) return false;
        ClearSelectionRange(b, e);
        SelectRange(a, b);
        end_ = line;
    } else {
        // A plain press moves the anchor but end_ keeps its line.
        anchor_ = line;
        ClearSelection();
        ToggleSelection(b);
    }
    return true;
}

bool AddressSelection::Drag(int line) {
    const int a = DataRow(anchor_), b = DataRow(line);
    if (a < 0 || b < 0) return false;
    if (end_ <= 0) end_ = line;
    const int e = DataRow(end_);
    if (e < 0) return false;
    // The span the drag last covered is cleared before the new one is selected.
    ClearSelectionRange(a, e);
    if (line == anchor_) {
        SelectRange(b, b);
    } else {
        SelectRange(a, b);
        end_ = line;
    }
    return true;
}

bool AddressSelection::Key(NavKey key, bool shift, bool ctrl, const GridLines& at) {
    if (ctrl && (key == NavKey::kHome || key == NavKey::kEnd)) ctrl = shift = false;
    const int t = NavigationTarget(key, at);
    if (!shift && !ctrl) {
        if (key == NavKey::kOther) return true;
        const int i = DataRow(t);
        if (i < 0) return false;
        ClearSelection();
        ToggleSelection(i);
        anchor_ = end_ = t;
    } else if (shift && !ctrl) {
        // Shift before any cell change starts the range at the current line.
        if (anchor_ == 0) anchor_ = end_ = at.current;
        const int a = DataRow(anchor_), e = DataRow(end_);
        if (a < 0 || e < 0) return false;
        if (key == NavKey::kOther) return true;
        const int d = DataRow(t);
        if (d < 0) return false;
        ClearSelectionRange(a, e);
        end_ = t;
        SelectRange(a, d);
    }
    // Ctrl with any key but Home or End reaches here with the selection untouched.
    return true;
}

bool AddressSelection::Wheel(bool down, const GridLines& at) {
    if (!AtMostOneSelected()) return false;
    const int t = down ? std::min(at.current + 1, at.last) : at.current - 1;
    const int i = DataRow(t);
    if (i < 0) return false;
    ClearSelection();
    ToggleSelection(i);
    // Only the anchor moves; end_ keeps its line.
    anchor_ = t;
    return true;
}
