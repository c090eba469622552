/*
 * Tests DatabaseViews, which groups the model's rows into the address lines of the grid and the
 * key lines of a chosen address. Build takes an optional row filter and keeps the positions of the
 * rows that pass. It makes one line per exact address in the order addresses first appear, each
 * line standing for its first passing row. BuildKeyRows lists the passing rows of one line.
 * Lookups by address, the line of a row and the marks shown all come from what the last Build saw,
 * and the last test checks the grouping against a direct pairwise comparison on random rows.
 */
#include "database_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "db_fixtures.h"
#include "reporter.h"

namespace {

// Copies a span into a vector so that EXPECT_EQ can compare and print it.
std::vector<uint32_t> Positions(std::span<const uint32_t> span) {
    return {span.begin(), span.end()};
}

class DatabaseViewsTest : public ::testing::Test {
protected:
    NullReporter report;
    DatabaseModel model{report};
    // Declared after model, so it is built over a model that already exists.
    DatabaseViews views{model};
};

TEST_F(DatabaseViewsTest, ThreeAddressesWithTwoKeysEach) {
    model.Rows = {Row("Мира", "1", 0, 0, "01"), Row("Мира", "1", 0, 0, "02"),    Row("Мира", "2", 0, 1, "03"),
                  Row("Мира", "2", 0, 1, "04"), Row("Садовая", "5", 1, 2, "05"), Row("Садовая", "5", 1, 2, "06")};
    model.RenumberRows();
    views.Build();
    EXPECT_EQ(views.FilteredRows().size(), 6u);
    ASSERT_EQ(views.AddressCount(), 3u);
    EXPECT_EQ(views.AddressRow(1).KeyHex, "03") << "an address stands as its first row";
    EXPECT_EQ(views.AddressRow(1).Number, 3);
    EXPECT_TRUE(views.KeyRows().empty()) << "a rebuild leaves no key list until a line is chosen";
    views.BuildKeyRows(2);
    EXPECT_EQ(Positions(views.KeyRows()), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(views.KeyRow(1).KeyHex, "06");
    // -1, and 3, one past the last line, both leave the key list empty.
    views.BuildKeyRows(-1);
    EXPECT_TRUE(views.KeyRows().empty());
    views.BuildKeyRows(3);
    EXPECT_TRUE(views.KeyRows().empty());
}

TEST_F(DatabaseViewsTest, EmptyDatabase) {
    views.Build();
    EXPECT_EQ(views.AddressCount(), 0u);
    EXPECT_TRUE(views.FilteredRows().empty());
    views.BuildKeyRows(0);
    EXPECT_TRUE(views.KeyRows().empty());
    EXPECT_EQ(views.MarkedCount(), 0u);
}

TEST_F(DatabaseViewsTest, AddressesAreExactAndTheirRowsNeedNotBeNeighbours) {
    // As a file made elsewhere may hold them before any ordering.
    model.Rows = {Row("Мира", "1", 0, 0, "01"), Row("мира", "1", 0, 0, "02"), Row("Мира ", "1", 0, 0, "03"),
                  Row("Мира", "1", 0, 0, "04"), Row("Мира", "1", 0, 2, "05"), Row("мира", "1", 0, 0, "06"),
                  Row("Мира", "1а", 0, 0, "07")};
    // Case, a trailing space, the corpus and the house each make separate addresses, giving five
    // lines. Members are gathered wherever they lie: Мира 1 from positions 0 and 3, мира 1 from 1
    // and 5.
    views.Build();
    ASSERT_EQ(views.AddressCount(), 5u);
    EXPECT_EQ(Positions(views.AddressMembers(0)), (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(Positions(views.AddressMembers(1)), (std::vector<uint32_t>{1, 5}));
    EXPECT_EQ(Positions(views.AddressMembers(2)), (std::vector<uint32_t>{2}));
    EXPECT_EQ(Positions(views.AddressMembers(3)), (std::vector<uint32_t>{4}));
    EXPECT_EQ(Positions(views.AddressMembers(4)), (std::vector<uint32_t>{6}));
    // The same groups answer for any row with the address.
    EXPECT_EQ(Positions(views.RowsOfAddress(Row("Мира", "1", 0, 0, "99"))), (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(Positions(views.RowsOfAddress(Row("мира", "1", 0, 0))), (std::vector<uint32_t>{1, 5}));
    // An entrance that no row has gives an empty group.
    EXPECT_TRUE(views.RowsOfAddress(Row("Мира", "1", 0, 1)).empty());
    // LineOf gives back the line of each line's own row.
    for (int line = 0; line < 5; ++line) EXPECT_EQ(views.LineOf(views.AddressRow(line)), line);
    EXPECT_EQ(views.LineOf(Row("Мира", "1", 0, 1)), -1);
}

TEST_F(DatabaseViewsTest, TheFilterDecidesLinesKeysAndTheShownMark) {
    model.Rows = {Row("Мира", "1", 0, 0, "01"), Row("Мира", "1", 0, 0, "02"), Row("Мира", "2", 0, 0, "03"),
                  Row("Мира", "3", 0, 0, "04")};
    model.Rows[1].Marked = true;
    model.Rows[3].Marked = true;
    views.Build();
    EXPECT_FALSE(views.AddressMarked(0)) << "the first row stands for the address and carries its mark";
    EXPECT_TRUE(views.AddressMarked(2));
    // MarkedCount is 2, for rows 1 and 3.
    EXPECT_EQ(views.MarkedCount(), 2u);

    // With only marked rows passing, Мира 1 stands as row 1, its marked row, so the line shows
    // marked and its key is 02.
    views.Build([](const BaseRecord& row) { return row.Marked; });
    EXPECT_EQ(Positions(views.FilteredRows()), (std::vector<uint32_t>{1, 3}));
    ASSERT_EQ(views.AddressCount(), 2u);
    EXPECT_TRUE(views.AddressMarked(0));
    EXPECT_EQ(views.AddressRow(0).KeyHex, "02");
    views.BuildKeyRows(0);
    EXPECT_EQ(Positions(views.KeyRows()), (std::vector<uint32_t>{1})) << "only the marked rows of the address";
    // RowsOfAddress keeps to the filter too: row 0's address gives only row 1, and row 2's
    // address, with no passing row, gives nothing.
    EXPECT_EQ(Positions(views.RowsOfAddress(model.Rows[0])), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(views.RowsOfAddress(model.Rows[2]).empty());
    EXPECT_EQ(views.LineOf(model.Rows[3]), 1);
    EXPECT_EQ(views.LineOf(model.Rows[2]), -1) << "hidden by the filter";
    // Both marked rows pass the filter, so the count is still 2.
    EXPECT_EQ(views.MarkedCount(), 2u);

    // The mark shown is the one at the rebuild.
    model.Rows[1].Marked = false;
    EXPECT_TRUE(views.AddressMarked(0));
}

// The lines and keys must be exactly what comparing every row with every
// line gives, on rows in any order.
TEST_F(DatabaseViewsTest, SameLinesAsTheQuadraticWay) {
    // A fixed seed makes every run build the same 20 rounds.
    std::mt19937 random(7);
    // Streets that differ only in case or a trailing space, and houses that include an empty one,
    // make many addresses that are nearly equal.
    const char* streets[] = {"Мира", "мира", "Ленина", "Ленина "};
    const char* houses[] = {"1", "1а", "", "12/3"};
    for (int round = 0; round < 20; ++round) {
        model.Rows.clear();
        for (int i = 0; i < 300; ++i) {
            BaseRecord row = Row(streets[random() % 4], houses[random() % 4], static_cast<int32_t>(random() % 2),
                                 static_cast<int32_t>(random() % 3), std::to_string(i));
            row.Marked = random() % 3 == 0;
            model.Rows.push_back(row);
        }
        // Odd rounds keep only marked rows; even rounds pass an empty RowFilter, which the
        // expectation treats as passing every row.
        const bool marksOnly = round % 2 == 1;
        const auto passes = [&](const BaseRecord& row) { return !marksOnly || row.Marked; };
        views.Build(marksOnly ? DatabaseViews::RowFilter(passes) : DatabaseViews::RowFilter());

        std::vector<uint32_t> filtered, lines;
        for (uint32_t i = 0; i < model.Rows.size(); ++i)
            if (passes(model.Rows[i])) filtered.push_back(i);
        // The pairwise way: a passing row opens a new line when no earlier line has its address.
        for (uint32_t f : filtered)
            if (std::none_of(lines.begin(), lines.end(),
                             [&](uint32_t l) { return SameAddress(model.Rows[l], model.Rows[f]); }))
                lines.push_back(f);
        ASSERT_EQ(Positions(views.FilteredRows()), filtered);
        ASSERT_EQ(views.AddressCount(), lines.size());
        for (std::size_t l = 0; l < lines.size(); ++l) {
            std::vector<uint32_t> keys;
            for (uint32_t f : filtered)
                if (SameAddress(model.Rows[f], model.Rows[lines[l]])) keys.push_back(f);
            views.BuildKeyRows(static_cast<int>(l));
            // Each line's first member must be the row that opened it.
            ASSERT_EQ(views.AddressMembers(l).front(), lines[l]);
            ASSERT_EQ(Positions(views.KeyRows()), keys) << "round " << round << " line " << l;
            // A line shows the mark of that first row.
            ASSERT_EQ(views.AddressMarked(l), model.Rows[lines[l]].Marked);
        }
        // Every row's address leads to its line, or to none when the filter hides it.
        for (const BaseRecord& row : model.Rows) {
            const auto at =
                std::find_if(lines.begin(), lines.end(), [&](uint32_t l) { return SameAddress(model.Rows[l], row); });
            // The expected line is the index of the first line with the row's address, or -1 when
            // no passing row has it.
            ASSERT_EQ(views.LineOf(row), at == lines.end() ? -1 : static_cast<int>(at - lines.begin()));
        }
    }
}

}  // namespace
