/*
 * Computes page, column and line for each address-list entry, without drawing. PlaceListEntries
 * walks the entries in order and starts a new column when one fills or at the ColumnBreakEntry
 * entry. ListPageCount reads the page count off the last place.
 */
#include "address_list_layout.h"

#include <algorithm>

namespace {

constexpr int kFirstTwoColumnCount = 15;

}  // namespace

int ColumnBreakEntry(int count) {
    return count >= kFirstTwoColumnCount ? (count + 1) / 2 : -1;
}

std::vector<ListPlace> PlaceListEntries(int count, const ListCapacity& capacity) {
    std::vector<ListPlace> places;
    const int breakAt = ColumnBreakEntry(count);
    ListPlace at;
    auto nextColumn = [&at] {
        at.line = 0;
        if (++at.column == 2) {
            at.column = 0;
            ++at.page;
        }
    };
    for (int i = 0; i < count; ++i) {
        const int lines = std::max(1, at.page == 0 ? capacity.firstPage : capacity.otherPages);
        // A column that is full already moved on; the break never leaves one empty.
        if ((i == breakAt && at.line > 0) || at.line == lines) nextColumn();
        places.push_back(at);
        ++at.line;
    }
    return places;
}

int ListPageCount(const std::vector<ListPlace>& places) {
    return places.empty() ? 1 : places.back().page + 1;
}
