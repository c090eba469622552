#pragma once
// The two filters of the address list, the rows the mark deletions take, and
// the scan behind the key search's "find next" over the whole database.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database_views.h"
#include "records.h"

struct FilterState {
    bool marksOnly = false;  // only marked rows pass
    bool streetsOn = false;  // only rows whose street contains streetText pass
    std::string streetText;  // CP1251, as typed; empty matches no street
};

// The filter DatabaseViews::Build takes; empty (every row passes) when both
// filters are off.
DatabaseViews::RowFilter MakeRowFilter(const FilterState& state);

// Positions in Rows, ascending, of every row (shown or filtered out) whose
// address is listed on a line whose row is marked (`marked`) or not.
std::vector<uint32_t> RowsOfLines(const DatabaseModel& model, const DatabaseViews& views, bool marked);

// From position `from` of Rows on, the first row whose key as the key grid
// shows it ("XX HH HH …") contains `loweredText` and whose address is listed:
// the line of that address, or -1. Comments are not looked at.
int FindNextKeyLine(const DatabaseModel& model, const DatabaseViews& views, std::size_t from,
                    std::string_view loweredText);
