/*
 * Tests the commands that rewrite, rename and remove addresses and that set default keys, all
 * going through a RowsEdit. Each test starts from the seven rows of TwoStreets, where Ленина and
 * ленина are separate streets, and changes them only through the fixture's edit. TearDown then
 * finishes the edit into a step, undoes it through an UndoHistory and expects TwoStreets back, so
 * every test also checks that all its changes can be undone.
 */
#include "address_edits.h"

#include <gtest/gtest.h>

#include "Cp1251.h"
#include "database_views.h"
#include "db_fixtures.h"
#include "reporter.h"
#include "undo_history.h"

using namespace cp1251_literals;

namespace {

// "street house/corpus-entrance key default" of every row, UTF-8, one per line.
std::string Dump(const std::vector<BaseRecord>& rows) {
    std::string out;
    for (const BaseRecord& row : rows)
        out += cp1251::ToUtf8(row.Street) + " " + cp1251::ToUtf8(row.House) + "/" + std::to_string(row.Corpus) + "-" +
               std::to_string(row.Entrance) + " " + row.KeyHex.substr(0, 2) + (row.KeyDef ? " *" : "") + "\n";
    return out;
}

std::vector<BaseRecord> TwoStreets() {
    return {Row("Ленина", "5", 0, 1, "01", true), Row("Ленина", "5", 0, 1, "02"),
            Row("Ленина", "7", 0, 0, "03", true), Row("ленина", "5", 0, 1, "04", true),
            Row("Мира", "5", 0, 1, "05", true),   Row("Мира", "5", 0, 1, "06"),
            Row("Мира", "9", 0, 0, "07", true)};
}

// The rows of TwoStreets and an edit of them, as the commands change them.
class AddressEditsTest : public ::testing::Test {
protected:
    NullReporter report;
    DatabaseModel model{report};
    // rows is bound to model.Rows after it is filled; members start in declaration order, so edit
    // is built last, over the filled rows.
    std::vector<BaseRecord>& rows = model.Rows = TwoStreets();
    RowsEdit edit{model};

    // Whatever a test changed went through the edit: its step takes it all back.
    void TearDown() override {
        RowsStep step;
        ASSERT_TRUE(edit.Finish(step));
        UndoHistory history;
        history.Record("edit", std::move(step));
        // When the recorded step has nothing to undo, the undo is skipped, and the rows must
        // already equal TwoStreets.
        if (history.CanUndo()) {
            ASSERT_TRUE(history.Undo(model));
        }
        EXPECT_EQ(Dump(rows), Dump(TwoStreets()));
    }
};

TEST_F(AddressEditsTest, RewritingAnAddressOntoAnotherMergesThemUnderOneDefault) {
    // The count returned is the rows rewritten: both Мира 5-1 rows take rows[0]'s address, and 05
    // loses its default because that address already has one.
    EXPECT_EQ(RewriteAddress(edit, rows[4], rows[0]), 2u) << "Мира 5-1 becomes Ленина 5-1";
    EXPECT_EQ(Dump(rows),
              "Ленина 5/0-1 01 *\nЛенина 5/0-1 02\nЛенина 7/0-0 03 *\nленина 5/0-1 04 *\n"
              "Ленина 5/0-1 05\nЛенина 5/0-1 06\nМира 9/0-0 07 *\n");

    // Onto an address no row has yet: the rows keep their flags.
    EXPECT_EQ(RewriteAddress(edit, rows[6], Row("Мира", "11", 2, 0)), 1u);
    // Only the last Мира line is compared, the one for row 07.
    EXPECT_EQ(Dump(rows).substr(Dump(rows).rfind("Мира")), "Мира 11/2-0 07 *\n");
    // Onto itself: nothing changes.
    const std::vector<BaseRecord> before = rows;
    EXPECT_EQ(RewriteAddress(edit, rows[2], rows[2]), 0u);
    EXPECT_EQ(Dump(rows), Dump(before));
}

TEST_F(AddressEditsTest, RenamingAStreetTakesEveryRowOfThatExactSpelling) {
    // Мира 5-1 meets Ленина 5-1, which keeps its default; Мира 9 is new on Ленина.
    EXPECT_EQ(RenameStreet(edit, "Мира"_cp, "Ленина"_cp), 3u);
    EXPECT_EQ(Dump(rows),
              "Ленина 5/0-1 01 *\nЛенина 5/0-1 02\nЛенина 7/0-0 03 *\nленина 5/0-1 04 *\n"
              "Ленина 5/0-1 05\nЛенина 5/0-1 06\nЛенина 9/0-0 07 *\n");
    EXPECT_EQ(RenameStreet(edit, "Ленина"_cp, "Ленина"_cp), 0u);
    EXPECT_EQ(RenameStreet(edit, "Садовая"_cp, "Мира"_cp), 0u);
    // Only row 3, spelled ленина, is renamed; it is the one row of its new address and keeps its
    // default.
    EXPECT_EQ(RenameStreet(edit, "ленина"_cp, "Садовая"_cp), 1u) << "another spelling is another street";
    EXPECT_EQ(rows[3].Street, "Садовая"_cp);
    EXPECT_TRUE(rows[3].KeyDef);
}

TEST_F(AddressEditsTest, ARenameReachesTheRowsTheFilterHides) {
    model.RenumberRows();
    model.Rows[5].Marked = true;
    DatabaseViews views(model);
    // Only the marked row shows, as with the marks filter on; the command starts from its line.
    const auto marked = [](const BaseRecord& row) { return row.Marked; };
    views.Build(marked);
    ASSERT_EQ(views.AddressCount(), 1u);
    const std::string street = views.AddressRow(0).Street;
    // The count of 3 covers every Мира row, including the two that the marks filter hid.
    EXPECT_EQ(RenameStreet(edit, street, "Садовая"_cp), 3u);
    // Rebuilding with the opposite filter lists exactly the rows that were hidden.
    views.Build([](const BaseRecord& row) { return !row.Marked; });
    std::size_t renamed = 0;
    for (const uint32_t pos : views.FilteredRows()) renamed += model.Rows[pos].Street == "Садовая"_cp ? 1 : 0;
    EXPECT_EQ(renamed, 2u) << "the two rows that were hidden";
}

TEST_F(AddressEditsTest, RemovingAnAddressOrOneRow) {
    EXPECT_EQ(CountAddressRows(rows, rows[0]), 2u);
    // rows[0] is passed by reference and is removed itself, so the call must still work while the
    // row it was given goes away.
    EXPECT_EQ(RemoveAddress(edit, rows[0]), 2u) << "the row given may be one of those removed";
    EXPECT_EQ(Dump(rows), "Ленина 7/0-0 03 *\nленина 5/0-1 04 *\nМира 5/0-1 05 *\nМира 5/0-1 06\nМира 9/0-0 07 *\n");
    // An address that no row has any more removes nothing.
    EXPECT_EQ(RemoveAddress(edit, Row("Ленина", "5", 0, 1)), 0u);
    // RemoveRow takes a position. Position 2 is now Мира 5-1 05, the default, and removing it
    // leaves 06 without a default.
    RemoveRow(edit, 2);
    EXPECT_EQ(Dump(rows), "Ленина 7/0-0 03 *\nленина 5/0-1 04 *\nМира 5/0-1 06\nМира 9/0-0 07 *\n");
    EXPECT_EQ(CountAddressRows(rows, Row("Мира", "5", 0, 1)), 1u);
}

TEST_F(AddressEditsTest, OneDefaultKeyPerAddress) {
    // Row 5 takes the default from row 4, the other row of Мира 5-1; asking again returns false
    // because nothing changes.
    EXPECT_TRUE(SetDefaultKey(edit, 5));
    EXPECT_FALSE(SetDefaultKey(edit, 5)) << "already the one default";
    EXPECT_EQ(Dump(rows).substr(Dump(rows).find("Мира")), "Мира 5/0-1 05\nМира 5/0-1 06 *\nМира 9/0-0 07 *\n");
    EXPECT_TRUE(rows[0].KeyDef && rows[3].KeyDef) << "other addresses keep theirs";

    EXPECT_FALSE(EnsureDefaultKey(edit, rows[4])) << "Мира 5-1 has one";
    rows[5].KeyDef = false;
    // With no default left at Мира 5-1, the default goes to that address's first row, row 4, not
    // to the row passed in.
    EXPECT_TRUE(EnsureDefaultKey(edit, rows[5]));
    EXPECT_TRUE(rows[4].KeyDef) << "the first row of the address";
    EXPECT_FALSE(rows[5].KeyDef);
    // An address with no rows gets no default, and the call returns false.
    EXPECT_FALSE(EnsureDefaultKey(edit, Row("Садовая", "1", 0, 0)));

    // The same with the address's rows given.
    rows[4].KeyDef = false;
    const std::vector<uint32_t> mira5 = {4, 5};
    // EnsureDefaultAmong does the same for given positions and picks the first of them; an empty
    // list changes nothing.
    EXPECT_TRUE(EnsureDefaultAmong(edit, mira5));
    EXPECT_TRUE(rows[4].KeyDef && !rows[5].KeyDef);
    EXPECT_FALSE(EnsureDefaultAmong(edit, mira5));
    EXPECT_FALSE(EnsureDefaultAmong(edit, {}));
}

TEST_F(AddressEditsTest, EditingAKeyChangesOnlyItsKeyAndComment) {
    // The same key and comment as stored count as no change.
    EXPECT_FALSE(SetKeyAndReport(edit, 1, rows[1].KeyHex, rows[1].Report));
    EXPECT_TRUE(SetKeyAndReport(edit, 1, "0A00000000000001", "запасной"_cp));
    EXPECT_EQ(rows[1].KeyHex, "0A00000000000001");
    EXPECT_EQ(rows[1].Report, "запасной"_cp);
    EXPECT_TRUE(SetKeyAndReport(edit, 1, "0A00000000000001", ""));
    EXPECT_EQ(rows[1].Report, "");
}

}  // namespace
