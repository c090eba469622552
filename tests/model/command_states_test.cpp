/*
 * Tests ComputeCommandStates, which turns counts from the current view into each command's on or
 * off state. It also tests ComputeCounters, which turns the same counts into the status figures.
 * ViewFacts is filled with designated initializers, so any count not named is zero and the marks
 * filter is off; an empty ViewFacts stands for an empty database.
 */
#include "command_states.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandStates, EmptyDatabaseLeavesOnlyNewRecord) {
    const CommandStates s = ComputeCommandStates({});
    EXPECT_TRUE(s.NewRecord);
    // Only NewRecord may be on; each command listed here needs rows.
    for (bool on : {s.Save,
                    s.SaveAs,
                    s.FilterStreets,
                    s.SearchStreets,
                    s.NewKey,
                    s.Copy,
                    s.CopyClipboard,
                    s.Select,
                    s.EditRecord,
                    s.DeleteRecord,
                    s.RenameStreet,
                    s.SearchKeys,
                    s.EditKey,
                    s.DeleteKey,
                    s.KeyDefault,
                    s.CopyKey,
                    s.CopyClipboardKeys,
                    s.Unselect,
                    s.DeleteSelect,
                    s.DeleteUnselect,
                    s.ExportToDevice,
                    s.ExportToNBX4,
                    s.FilterSelect})
        EXPECT_FALSE(on);
}

TEST(CommandStates, EachGroupFollowsItsList) {
    // One selected line among three address lines, two key lines, and no marks: the address and
    // key commands are on, and the commands that use marks are off.
    ViewFacts facts{.rows = 6, .filteredRows = 6, .addressLines = 3, .keyLines = 2, .selectedLines = 1};
    CommandStates s = ComputeCommandStates(facts);
    EXPECT_TRUE(s.Save && s.SaveAs && s.FilterStreets);
    EXPECT_TRUE(s.SearchStreets && s.NewKey && s.Copy && s.CopyClipboard && s.Select);
    EXPECT_TRUE(s.EditRecord && s.DeleteRecord && s.RenameStreet);
    EXPECT_TRUE(s.SearchKeys && s.EditKey && s.DeleteKey && s.KeyDefault && s.CopyKey && s.CopyClipboardKeys);
    EXPECT_FALSE(s.Unselect || s.DeleteSelect || s.DeleteUnselect || s.ExportToDevice || s.ExportToNBX4);
    EXPECT_FALSE(s.FilterSelect);

    // Several selected lines turn off the commands that work on a single address, while Select
    // stays on.
    facts.selectedLines = 4;
    s = ComputeCommandStates(facts);
    EXPECT_FALSE(s.EditRecord || s.DeleteRecord || s.RenameStreet) << "one address at a time";
    EXPECT_TRUE(s.Select);

    // One marked row is enough to turn on every command that acts on marks, FilterSelect included.
    facts.markedRows = 1;
    s = ComputeCommandStates(facts);
    EXPECT_TRUE(s.Unselect && s.DeleteSelect && s.DeleteUnselect && s.ExportToDevice && s.ExportToNBX4);
    EXPECT_TRUE(s.FilterSelect);

    // The marks filter on with every mark gone: nothing listed, the filter can still be switched off.
    facts = {.rows = 6, .marksFilterOn = true};
    s = ComputeCommandStates(facts);
    EXPECT_TRUE(s.FilterSelect);
    EXPECT_TRUE(s.Save);
    // With nothing listed, the commands that need a line stay off even though the database has
    // rows.
    EXPECT_FALSE(s.Select || s.EditKey || s.ExportToNBX4);
}

TEST(CommandStates, Counters) {
    const StatusCounters c = ComputeCounters({.rows = 10,
                                              .filteredRows = 6,
                                              .addressLines = 3,
                                              .keyLines = 2,
                                              .markedRows = 4,
                                              .selectedLines = 2,
                                              .marksFilterOn = true});
    EXPECT_EQ(c.addresses, 3u);
    // keys is filteredRows, 6, not keyLines, 2, which belong to the chosen address alone.
    EXPECT_EQ(c.keys, 6u) << "keys listed, every address together";
    EXPECT_EQ(c.marked, 4u) << "marked rows of the whole database";
    EXPECT_TRUE(c.marksFilterShown);
    // No fact about a street filter is set, so its indicator stays hidden.
    EXPECT_FALSE(c.streetFilterShown);
}

}  // namespace
