// The filters of the address list, the rows the mark deletions take, and the
// key search's scan over the database.
#include "filter_search.h"

#include <gtest/gtest.h>

#include "Cp1251.h"
#include "db_fixtures.h"
#include "reporter.h"

namespace {

std::vector<uint32_t> Positions(std::span<const uint32_t> span) {
    return {span.begin(), span.end()};
}

FilterState Filter(bool marksOnly, bool streetsOn = false, const char* streetText = "") {
    return {marksOnly, streetsOn, cp1251::FromUtf8(streetText)};
}

class FilterSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.Rows = {Row("ЛЕНИНГРАДСКАЯ", "1", 0, 0, "0100000000000001"),  // 0
                      Row("Ленина", "2", 0, 0, "0200000000000001", false, "02 00"),
                      Row("Ленина", "2", 0, 0, "0300000000000001"),
                      Row("Мира", "3", 0, 0, "0200000000000002"),  // 3
                      Row("Мира", "4", 0, 0, "0400000000000001"),
                      Row("Мира", "4", 0, 0, "0500000000000001"),
                      Row("пр. Ленина", "5", 0, 0, "0600000000000001")};  // 6
        model.RenumberRows();
        model.Rows[2].Marked = true;  // not the row that stands for Ленина 2
        model.Rows[3].Marked = true;
        model.Rows[6].Marked = true;
    }
    void Build(const FilterState& state) { views.Build(MakeRowFilter(state)); }

    NullReporter report;
    DatabaseModel model{report};
    DatabaseViews views{model};
};

TEST_F(FilterSearchTest, TheFiltersTogetherAndApart) {
    struct Case {
        FilterState state;
        std::vector<uint32_t> rows;
    };
    const Case cases[] = {
        {Filter(false), {0, 1, 2, 3, 4, 5, 6}},
        {Filter(true), {2, 3, 6}},
        {Filter(false, true, "ленин"), {0, 1, 2, 6}},
        {Filter(false, true, "ЛЕНИНА"), {1, 2, 6}},
        {Filter(false, true, "пр."), {6}},
        {Filter(false, true, ""), {}},  // an empty text matches nothing
        {Filter(false, false, "ленин"), {0, 1, 2, 3, 4, 5, 6}},
        {Filter(true, true, "ленин"), {2, 6}},
    };
    for (const Case& c : cases) {
        Build(c.state);
        EXPECT_EQ(Positions(views.FilteredRows()), c.rows)
            << c.state.marksOnly << c.state.streetsOn << " " << cp1251::ToUtf8(c.state.streetText);
    }
    EXPECT_FALSE(MakeRowFilter(Filter(false)));
}

TEST_F(FilterSearchTest, UnderTheMarksFilterAnAddressShowsItsMarkedRowsOnly) {
    Build(Filter(true));
    ASSERT_EQ(views.AddressCount(), 3u);
    views.BuildKeyRows(0);
    EXPECT_EQ(Positions(views.KeyRows()), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(views.AddressMarked(0)) << "the marked row now stands for the address";
}

TEST_F(FilterSearchTest, RowsOfMarkedAndUnmarkedLines) {
    struct Case {
        FilterState state;
        bool marked;
        std::vector<uint32_t> rows;
    };
    const Case cases[] = {
        // Ленина 2 is shown by its unmarked first row.
        {Filter(false), true, {3, 6}},
        {Filter(false), false, {0, 1, 2, 4, 5}},
        // Under the marks filter Ленина 2 stands as its marked row, and its
        // hidden unmarked row goes with it.
        {Filter(true), true, {1, 2, 3, 6}},
        {Filter(true), false, {}},
        // Streets filtered out are left alone.
        {Filter(false, true, "ленин"), false, {0, 1, 2}},
        {Filter(false, true, ""), false, {}},
    };
    for (const Case& c : cases) {
        Build(c.state);
        EXPECT_EQ(RowsOfLines(model, views, c.marked), c.rows) << c.state.marksOnly << c.state.streetsOn << c.marked;
    }
}

TEST_F(FilterSearchTest, RowsOfAnAddressAreFoundWhereverTheyLie) {
    // As a file from elsewhere holds them before ordering.
    model.Rows.push_back(Row("Мира", "3", 0, 0, "0700000000000001"));
    Build(Filter(false));
    EXPECT_EQ(RowsOfLines(model, views, true), (std::vector<uint32_t>{3, 6, 7}));
}

TEST_F(FilterSearchTest, FindAddressLine) {
    Build(Filter(false, true, "ленин"));
    // Lines: ЛЕНИНГРАДСКАЯ 1, Ленина 2, пр. Ленина 5.
    EXPECT_EQ(views.LineOf(model.Rows[0]), 0);
    EXPECT_EQ(views.LineOf(model.Rows[2]), 1);
    EXPECT_EQ(views.LineOf(model.Rows[6]), 2);
    EXPECT_EQ(views.LineOf(model.Rows[3]), -1) << "Мира is filtered out";
    Build(Filter(true));
    EXPECT_EQ(views.LineOf(model.Rows[1]), 0) << "a hidden row of a listed address";
    EXPECT_EQ(views.LineOf(Row("Ленина", "2", 1, 0)), -1);
}

TEST_F(FilterSearchTest, FindNextKeyLineLooksAtKeysAsShown) {
    Build(Filter(false));
    struct Case {
        std::size_t from;
        const char* text;
        int line;
    };
    const Case cases[] = {
        {0, "02 00", 1},        // Ленина 2, not its comment "02 00"
        {2, "02 00", 2},        // Мира 3
        {4, "02 00", -1},       // none further on: no wrapping here
        {0, "00 00 00 02", 2},  // the spaced form, any part of it
        {0, "0200", -1},        // more than two digits without the space match no key
        {0, "06 00", 4},        // пр. Ленина 5
        {0, "", -1},            // an empty text matches nothing
        {99, "01", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNextKeyLine(model, views, c.from, c.text), c.line) << c.from << " " << c.text;
    // An address that is not listed is passed over.
    Build(Filter(false, true, "мира"));
    EXPECT_EQ(FindNextKeyLine(model, views, 0, "02 00"), 0) << "Ленина is filtered out, Мира 3 is line 0";
    // Keys are shown in upper case; the text comes lowered.
    model.Rows[4].KeyHex = "0A00000000000001";
    Build(Filter(false));
    EXPECT_EQ(FindNextKeyLine(model, views, 0, "0a 00"), 3);
}

}  // namespace
