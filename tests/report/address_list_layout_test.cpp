// Which entry of the address list goes to which page, column and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address_list_layout.h"

namespace {

// "page.column.line" per entry, for readable failures.
std::vector<std::string> Where(int count, ListCapacity capacity) {
    std::vector<std::string> out;
    for (const auto& p : PlaceListEntries(count, capacity))
        out.push_back(std::to_string(p.page) + "." + std::to_string(p.column) + "." + std::to_string(p.line));
    return out;
}

// How many entries each column holds, page by page.
std::vector<int> ColumnSizes(int count, ListCapacity capacity) {
    std::vector<int> sizes;
    for (const auto& p : PlaceListEntries(count, capacity)) {
        const auto column = static_cast<std::size_t>(p.page * 2 + p.column);
        if (sizes.size() <= column) sizes.resize(column + 1);
        ++sizes[column];
    }
    return sizes;
}

TEST(AddressListLayout, TheColumnBreaksAtHalfFromFifteenEntriesOn) {
    const struct {
        int count;
        int breakAt;
        std::vector<int> columns;
    } cases[] = {
        {0, -1, {}},     {1, -1, {1}},    {14, -1, {14}},     {15, 8, {8, 7}},
        {16, 8, {8, 8}}, {17, 9, {9, 8}}, {50, 25, {25, 25}}, {99, 50, {50, 49}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnBreakEntry(c.count), c.breakAt) << c.count;
        EXPECT_EQ(ColumnSizes(c.count, {50, 52}), c.columns) << c.count << " entries";
    }
    EXPECT_EQ(ListPageCount(PlaceListEntries(99, {50, 52})), 1) << "the most the device holds fits one page";
    EXPECT_EQ(ListPageCount(PlaceListEntries(0, {50, 52})), 1) << "the title prints all the same";
}

// A column that is full moves on to the next one, the second column of a
// page to the next page, whose columns hold more (no title band).
TEST(AddressListLayout, FullColumnsFlowOnToTheNextColumnAndPage) {
    EXPECT_EQ(Where(9, {3, 4}), (std::vector<std::string>{"0.0.0", "0.0.1", "0.0.2", "0.1.0", "0.1.1", "0.1.2", "1.0.0",
                                                          "1.0.1", "1.0.2"}));
    // 20 entries break at 10: entry 10 would start a column anyway.
    EXPECT_EQ(ColumnSizes(20, {3, 4}), (std::vector<int>{3, 3, 4, 4, 4, 2}));
    // 16 break at 8: the second column of the first page is part-filled when the break comes.
    EXPECT_EQ(ColumnSizes(16, {6, 8}), (std::vector<int>{6, 2, 8}));
    EXPECT_EQ(ColumnSizes(120, {50, 52}), (std::vector<int>{50, 10, 52, 8}));
}

}  // namespace
