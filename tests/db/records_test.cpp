/*
 * Tests for address records, row bookkeeping on DatabaseModel, one-default-key-per-address
 * normalization and address grouping. Each DatabaseModel test fills Rows directly, calls one
 * method and checks rows, streets or reporter counts afterwards. Default-key normalization is
 * checked against ReferenceNormalize, a quadratic restatement of the rule, applied after
 * ReorderRows so both sides see the same row order. AddressGroups runs twice, once with
 * AddressHash and once with a constant hash, and is compared with a linear scan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "Cp1251.h"
#include "address_groups.h"
#include "address_text.h"
#include "db_fixtures.h"
#include "recording_reporter.h"
#include "records.h"

using namespace cp1251_literals;

namespace {

// Every case but the first changes one field of the base address, so only the first, which differs
// only in key, default flag and comment, counts as the same address; comparison is exact, so case
// and a trailing blank matter.
TEST(SameAddress, TextsCompareExactlyAndNumbersMustMatch) {
    const BaseRecord base = Row("Ленина", "10а", 1, 2);
    struct Case {
        BaseRecord other;
        bool same;
    } cases[] = {
        {Row("Ленина", "10а", 1, 2, "FFFFFFFFFFFFFFFF", true, "другой"), true},  // key, flag, comment don't count
        {Row("ленина", "10а", 1, 2), false},
        {Row("Ленина ", "10а", 1, 2), false},
        {Row("Ленина", "10А", 1, 2), false},
        {Row("Ленина", "10а", 0, 2), false},
        {Row("Ленина", "10а", 1, 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameAddress(base, c.other), c.same) << c.other.Street << '|' << c.other.House;
        // Two rows are equivalent under a strict ordering when neither is less than the other;
        // that equivalence must match SameAddress case for case.
        EXPECT_EQ(!AddressLess(base, c.other) && !AddressLess(c.other, base), c.same);
        if (c.same) {
            EXPECT_EQ(AddressHash(base), AddressHash(c.other));
        }
    }
}

TEST(DatabaseModel, FindRowByNumberAfterRenumberingRemovalsAndAppends) {
    NullReporter report;
    DatabaseModel model(report);
    // RenumberRows gives the six rows Numbers 1 to 6, so FindRowByNumber maps Number n to index
    // n-1 and answers -1 for any number no row carries.
    for (int i = 0; i < 6; ++i) model.Rows.push_back(Row("S", std::to_string(i), 0, 0));
    model.RenumberRows();
    EXPECT_EQ(model.FindRowByNumber(1), 0);
    EXPECT_EQ(model.FindRowByNumber(6), 5);
    EXPECT_EQ(model.FindRowByNumber(0), -1);
    EXPECT_EQ(model.FindRowByNumber(7), -1);
    EXPECT_EQ(model.FindRowByNumber(-3), -1);

    // Erasing does not renumber, so the remaining Numbers stay as they were, and the appended row,
    // never numbered, is found under 0 at index 5.
    model.Rows.erase(model.Rows.begin() + 1);  // Numbers now 1 3 4 5 6
    model.Rows.push_back(Row("S", "new", 0, 0));
    EXPECT_EQ(model.FindRowByNumber(1), 0);
    EXPECT_EQ(model.FindRowByNumber(2), -1);
    EXPECT_EQ(model.FindRowByNumber(3), 1);
    EXPECT_EQ(model.FindRowByNumber(6), 4);
    EXPECT_EQ(model.FindRowByNumber(0), 5);
}

TEST(DatabaseModel, CollectStreetsKeepsFirstSpellingInOrderOfAppearance) {
    NullReporter report;
    DatabaseModel model(report);
    // The old street list is replaced, not extended, and since comparison is exact "мира" is a
    // street of its own.
    model.Streets = {"old"};
    model.Rows = {Row("Мира", "1", 0, 0), Row("Ленина", "1", 0, 0), Row("Мира", "2", 0, 0), Row("мира", "3", 0, 0),
                  Row("Ленина", "4", 0, 0)};
    model.CollectStreets();
    EXPECT_EQ(model.Streets, (std::vector<std::string>{"Мира"_cp, "Ленина"_cp, "мира"_cp}));
}

TEST(DatabaseModel, ReorderRowsSortsRenumbersAndCollectsStreets) {
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = {Row("Мира", "2", 0, 0), Row("Ленина", "1", 0, 0), Row("Мира", "1", 0, 0)};
    // After sorting by address the rows are numbered 1 to n in their new order, and the streets
    // are collected in that sorted order.
    model.ReorderRows();
    EXPECT_EQ(AddressCaption(model.Rows[0], false), "Ленина 1"_cp);
    EXPECT_EQ(AddressCaption(model.Rows[2], false), "Мира 2"_cp);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.Rows[static_cast<std::size_t>(i)].Number, i + 1);
    EXPECT_EQ(model.Streets, (std::vector<std::string>{"Ленина"_cp, "Мира"_cp}));
}

TEST(DatabaseModel, OrderingTellsWhereEachRowCameFrom) {
    NullReporter report;
    DatabaseModel model(report);
    // Stale and missing Numbers, and two rows equal in everything the order looks at.
    model.Rows = {Row("Мира", "2", 0, 0, "01"), Row("Ленина", "1", 0, 0, "02", false, "первый"),
                  Row("Мира", "1", 0, 0, "03"), Row("Ленина", "1", 0, 0, "02", false, "второй")};
    model.Rows[0].Number = 7;
    model.Rows[2].Number = 0;
    std::vector<BaseRecord> before = model.Rows;
    // from[i] is the index in the original list of the row that ends up at i; here Ленина 1 (1),
    // its twin (3), Мира 1 (2), Мира 2 (0), whatever the stale Numbers 7 and 0 were.
    std::vector<uint32_t> from;
    // The second round has a key too long for the packed sort: the five passes run as written.
    for (int round = 0; round < 4; ++round) {
        // Even rounds call ReorderRows and odd rounds NormalizeDefaultKeys; both must give the
        // same permutation.
        const bool normalize = round % 2 != 0;
        // Before is not reset, so rounds 2 and 3 both use the lengthened key.
        if (round == 2) before[0].KeyHex = "01000000000000000";
        model.Rows = before;
        normalize ? model.NormalizeDefaultKeys(&from) : model.ReorderRows(&from);
        ASSERT_EQ(from.size(), before.size());
        EXPECT_EQ(from, (std::vector<uint32_t>{1, 3, 2, 0})) << "the equal rows keep their order";
        for (std::size_t i = 0; i < from.size(); ++i) {
            // Report is the only field that tells the two otherwise equal Ленина 1 rows apart.
            EXPECT_EQ(model.Rows[i].Report, before[from[i]].Report);
            EXPECT_EQ(model.Rows[i].Number, static_cast<int32_t>(i + 1)) << "renumbered all the same";
        }
    }
}

// The rule as stated: every row regroups the whole list.
void ReferenceNormalize(std::vector<BaseRecord>& rows) {
    // Loops over a copy, so the probe rows stay fixed while flags in rows change; groups are found
    // by a full scan each time.
    for (const auto& r : std::vector<BaseRecord>(rows)) {
        std::vector<std::size_t> group;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (SameAddress(rows[i], r)) group.push_back(i);
        int defaults = 0;
        for (auto i : group) defaults += rows[i].KeyDef;
        // A group with exactly one default is left alone; with none or several, only its lowest
        // index, the first in the current order, keeps the flag.
        if (defaults == 1) continue;
        for (auto i : group) rows[i].KeyDef = false;
        rows[group.front()].KeyDef = true;
    }
}

std::vector<bool> Defaults(const std::vector<BaseRecord>& rows) {
    std::vector<bool> flags;
    for (const auto& r : rows) flags.push_back(r.KeyDef);
    return flags;
}

TEST(DatabaseModel, NormalizeDefaultKeysLeavesOneDefaultPerAddress) {
    RecordingReporter report;
    DatabaseModel model(report);
    model.Rows = {
        // two defaults: the first in the program's order (key 01...) keeps it
        Row("A", "1", 0, 0, "FF00000000000000", true),
        Row("A", "1", 0, 0, "0100000000000000", true),
        // none: the first becomes the default
        Row("B", "1", 0, 0, "FF00000000000000"),
        Row("B", "1", 0, 0, "0100000000000000"),
        // exactly one, not the first: unchanged
        Row("C", "1", 0, 0, "0100000000000000"),
        Row("C", "1", 0, 0, "FF00000000000000", true),
        // a different entrance is another address
        Row("C", "1", 0, 1, "0200000000000000"),
    };
    model.NormalizeDefaultKeys();
    ASSERT_EQ(model.Rows.size(), 7u);
    // After sorting by key within an address: A keeps 01 as default, B's first row (01) becomes
    // default, C entrance 0 keeps its FF default at index 5, and the lone C entrance 1 row, which
    // had none, gets one.
    EXPECT_EQ(Defaults(model.Rows), (std::vector<bool>{true, false, true, false, false, true, true}));
    EXPECT_EQ(model.Rows[0].KeyHex, "0100000000000000");
    EXPECT_EQ(model.Rows[5].KeyHex, "FF00000000000000");
    // One progress run with one step per row, closed at the end; processed may count more than the
    // seven rows.
    EXPECT_EQ(report.progressBegun, 1);
    EXPECT_EQ(report.progressMaximum, 7);
    EXPECT_EQ(report.progressSteps, 7);
    EXPECT_FALSE(report.progressOpen);
    EXPECT_GE(report.processed, 7);
}

TEST(DatabaseModel, NormalizeDefaultKeysOfNothingOpensAndClosesItsProgress) {
    RecordingReporter report;
    DatabaseModel model(report);
    // With no rows the progress is still begun, with maximum 0, and closed.
    model.NormalizeDefaultKeys();
    EXPECT_TRUE(model.Rows.empty());
    EXPECT_EQ(report.progressBegun, 1);
    EXPECT_EQ(report.progressMaximum, 0);
    EXPECT_FALSE(report.progressOpen);
}

// NormalizeDefaultKeys against the program's order followed by the rule as stated.
void ExpectNormalizedAsTheRule(const std::vector<BaseRecord>& rows, int round) {
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = rows;
    DatabaseModel reference(report);
    reference.Rows = rows;
    // The reference is sorted first so that "first in the group" means first in the order
    // NormalizeDefaultKeys leaves the rows in.
    reference.ReorderRows();
    ReferenceNormalize(reference.Rows);
    model.NormalizeDefaultKeys();
    ASSERT_EQ(model.Rows.size(), reference.Rows.size());
    for (std::size_t i = 0; i < model.Rows.size(); ++i) {
        // Keys are unique, so a key mismatch means the orders differ and the flags would not be
        // comparable; the assertion stops there.
        ASSERT_EQ(model.Rows[i].KeyHex, reference.Rows[i].KeyHex);
        EXPECT_EQ(model.Rows[i].KeyDef, reference.Rows[i].KeyDef) << "round " << round << " row " << i;
    }
}

TEST(DatabaseModel, NormalizeDefaultKeysAgreesWithTheRuleOnRawFlags) {
    // Fixed seed, two streets, four houses and two entrances give at most sixteen addresses, so
    // groups with zero, one or several defaults all occur.
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<BaseRecord> rows;
        const int n = 30 + static_cast<int>(random() % 150);
        for (int i = 0; i < n; ++i)
            rows.push_back(Row(random() % 2 ? "X" : "Y", std::to_string(random() % 4), 0,
                               static_cast<int>(random() % 2), std::to_string(1000 + i), random() % 2 == 0));
        ExpectNormalizedAsTheRule(rows, round);
    }
}

// Houses "3" and "03" sort alike but are two addresses, so the sort cannot
// hand over its runs of one address; huge corpus numbers take the separate
// passes. The rule must come out the same either way.
TEST(DatabaseModel, NormalizeDefaultKeysAgreesWithTheRuleWhereTheSortCannotGroup) {
    std::mt19937 random(23);
    for (int round = 0; round < 10; ++round) {
        std::vector<BaseRecord> rows;
        const int n = 40 + static_cast<int>(random() % 200);
        for (int i = 0; i < n; ++i) {
            // Half the houses get a leading zero, so "3" and "03" both appear.
            const std::string house = (random() % 2 ? "0" : "") + std::to_string(random() % 4);
            const int32_t corpus =
                round % 2 ? static_cast<int32_t>(random() % 2) : (random() % 2 ? INT32_MIN : INT32_MAX);
            rows.push_back(Row(random() % 2 ? "X" : "Y", house, corpus, static_cast<int>(random() % 2),
                               std::to_string(1000 + i), random() % 2 == 0));
        }
        ExpectNormalizedAsTheRule(rows, round);
    }
}

TEST(DatabaseModel, IsDuplicateRowComparesAddressAndKeyOnly) {
    RecordingReporter report;
    DatabaseModel model(report);
    model.Rows = {Row("Мира", "1", 0, 2, "0100000000000000", true, "старый")};
    // Flag and comment differ from the stored row, yet the address and key match, so it is a
    // duplicate, and with false an error message is reported.
    EXPECT_TRUE(model.IsDuplicateRow(Row("Мира", "1", 0, 2, "0100000000000000", false, "новый"), false));
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.Last().text, "Такой адрес и ключ были уже добавлены ранее!"_cp);
    EXPECT_EQ(report.Last().kind, kMessageError);
    // With true nothing is reported: the message count stays at one through the end.
    EXPECT_TRUE(model.IsDuplicateRow(model.Rows[0], true));
    EXPECT_FALSE(model.IsDuplicateRow(Row("Мира", "1", 0, 2, "0200000000000000"), false));
    EXPECT_FALSE(model.IsDuplicateRow(Row("Мира", "1", 0, 3, "0100000000000000"), false));
    EXPECT_EQ(report.messages.size(), 1u);
}

// The corpus appears as /n only when non-zero, and then the entrance follows even if zero; an
// entrance alone appears as -n. The shortened forms cut the street, down to one character when the
// house is long.
TEST(AddressText, CaptionInItsThreeFormsLongAndShort) {
    struct Case {
        BaseRecord row;
        bool shortened;
        const char* caption;
    } cases[] = {
        {Row("Ленина", "10а", 2, 0), false, "Ленина 10а/2-0"},
        {Row("Ленина", "10а", 0, 3), false, "Ленина 10а-3"},
        {Row("Ленина", "10а", 0, 0), false, "Ленина 10а"},
        {Row("Ленина", "", 0, 0), false, "Ленина "},
        {Row("проспект Мира", "12", 0, 3), false, "проспект Мира 12-3"},
        {Row("проспект Мира", "12", 0, 3), true, "проспект  12-3"},
        {Row("Мира", "12", 0, 3), true, "Мира 12-3"},
        {Row("проспект Мира", "123456789012", 1, 1), true, "п 123456789012/1-1"},  // the street keeps one character
        {Row("", "5", 0, 0), true, " 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddressCaption(c.row, c.shortened), cp1251::FromUtf8(c.caption));
}

TEST(AddressText, AddressTextLineHasSevenTabSeparatedFields) {
    // Fields are street, house, corpus, entrance, key, comment and the default flag as 1 or 0,
    // ending with a line feed; empty fields still keep their tabs.
    EXPECT_EQ(AddressTextLine(Row("Мира", "1/2", -1, 3, "0100000000000000", true, "у двери")),
              "Мира\t1/2\t-1\t3\t0100000000000000\tу двери\t1\n"_cp);
    EXPECT_EQ(AddressTextLine(Row("", "", 0, 0, "", false)), "\t\t0\t0\t\t\t0\n");
}

// With one hash for every row, AddressGroups must tell addresses apart by comparison alone.
uint64_t EveryAddressCollides(const BaseRecord&) {
    return 42;
}

class AddressGroupsTest : public ::testing::TestWithParam<AddressGroups::Hash> {};

// Groups are ordered by their first row, together cover every row, and Find returns the positions
// of an address in ascending order, as a linear scan would.
TEST_P(AddressGroupsTest, FindsEveryRowOfAnAddressInOrder) {
    std::mt19937 random(3);
    std::vector<BaseRecord> rows;
    for (int i = 0; i < 500; ++i)
        rows.push_back(Row(random() % 2 ? "Мира" : "мира", std::to_string(random() % 5), static_cast<int>(random() % 2),
                           static_cast<int>(random() % 2)));
    // Runs of one address next to each other, as in the program's order.
    for (int i = 0; i < 5; ++i) rows.push_back(rows.front());
    // The empty second argument filters nothing, so every row is grouped.
    const AddressGroups groups(rows, {}, GetParam());
    for (std::size_t g = 1; g < groups.GroupCount(); ++g) EXPECT_LT(groups.Group(g - 1)[0], groups.Group(g)[0]);
    std::size_t total = 0;
    for (std::size_t g = 0; g < groups.GroupCount(); ++g) total += groups.Group(g).size();
    EXPECT_EQ(total, rows.size());
    for (const auto& probe : rows) {
        std::vector<uint32_t> expected;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (SameAddress(rows[i], probe)) expected.push_back(static_cast<uint32_t>(i));
        const auto found = groups.Find(probe);
        EXPECT_EQ(std::vector<uint32_t>(found.begin(), found.end()), expected);
    }
    EXPECT_TRUE(groups.Find(Row("Нет", "1", 0, 0)).empty());

    // Only rows passing the predicate are grouped, so an address outside it is found nowhere.
    const AddressGroups onlyHouse1(
        rows, [](const BaseRecord& r) { return r.House == "1"; }, GetParam());
    std::size_t house1 = 0;
    for (std::size_t g = 0; g < onlyHouse1.GroupCount(); ++g)
        for (uint32_t pos : onlyHouse1.Group(g)) house1 += rows[pos].House == "1";
    EXPECT_EQ(house1, static_cast<std::size_t>(
                          std::count_if(rows.begin(), rows.end(), [](const BaseRecord& r) { return r.House == "1"; })));
    EXPECT_TRUE(onlyHouse1.Find(Row("Мира", "2", 0, 0)).empty());
}

INSTANTIATE_TEST_SUITE_P(Hashes, AddressGroupsTest, ::testing::Values(&AddressHash, &EveryAddressCollides));

}  // namespace
