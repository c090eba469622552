#pragma once
// Where each entry of the printed address list goes: page, column and line.
// Entries run down the first column of a page, then the second, then on to
// the next page. A list of 15 or more entries starts the second column at
// its half (rounded up), so that a list of one page reads as two halves.
// Plain arithmetic, no drawing.

#include <vector>

struct ListPlace {
    int page = 0;
    int column = 0;  // 0 or 1
    int line = 0;    // from 0, within the column
    bool operator==(const ListPlace&) const = default;
};

// How many data lines a column holds.
struct ListCapacity {
    int firstPage = 1;   // below the title band
    int otherPages = 1;  // below the page header only
};

// The entry that starts a new column: half of `count` rounded up, for 15 or
// more entries; -1 otherwise.
int ColumnBreakEntry(int count);

std::vector<ListPlace> PlaceListEntries(int count, const ListCapacity& capacity);
// Pages the list takes; 1 for an empty list (the title still prints).
int ListPageCount(const std::vector<ListPlace>& places);
