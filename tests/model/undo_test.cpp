// Undo and redo of changes of the rows: every kind of change a command makes
// is taken back to the very rows before it and done again to the very rows
// after it, Numbers, marks, flags and the street list included.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "db_fixtures.h"
#include "reporter.h"
#include "rows_edit.h"
#include "undo_history.h"

namespace {

// Every field of every row and the street list.
std::string Dump(const DatabaseModel& model) {
    // The street list is appended after the rows, so a step that restores the rows but not the
    // streets still shows up as a difference between dumps.
    std::string out = RowsDump(model.Rows) + "streets:";
    for (const std::string& s : model.Streets) out += " " + cp1251::ToUtf8(s);
    return out;
}

// Returns positions in the current row order, so a command can name its rows by content rather
// than by positions that each reorder shifts.
std::vector<uint32_t> Where(const DatabaseModel& model, const std::function<bool(const BaseRecord&)>& test) {
    std::vector<uint32_t> positions;
    for (std::size_t i = 0; i < model.Rows.size(); ++i)
        if (test(model.Rows[i])) positions.push_back(static_cast<uint32_t>(i));
    return positions;
}

// Streets are held as CP1251 bytes, so the UTF-8 literal is converted before the comparison.
bool StreetIs(const BaseRecord& row, const char* street) {
    return row.Street == cp1251::FromUtf8(street);
}

// Ordered, one default per address, two addresses marked, and two rows equal
// in every field (a loaded file may hold them).
std::vector<BaseRecord> Fixture() {
    // Rows 3 and 4 are the two fully equal Мира 5 rows. The commands that remove or append by
    // position rely on this order staying as it is after SetUp's ReorderRows.
    std::vector<BaseRecord> rows = {
        Row("Ленина", "", 7, 3, "0100000000000001", true, "у двери"),
        Row("Ленина", "", 7, 3, "0200000000000001"),
        Row("Мира", "5", 0, 2, "0300000000000001", true),
        Row("Мира", "5", 0, 2, "0400000000000001", false, "запасной"),
        Row("Мира", "5", 0, 2, "0400000000000001", false, "запасной"),
        Row("Мира", "12а", 1, 0, "0500000000000001", true),
        Row("Садовая", "1", 0, 0, "0600000000000001", true),
        Row("Садовая", "2", 0, 0, "0700000000000001", true),
        Row("Садовая", "2", 0, 0, "0800000000000001"),
    };
    // Marks are set here rather than through Row, so Мира 5's first key (position 2) and Садовая 1
    // (position 6) carry marks into every command.
    rows[2].Marked = true;
    rows[6].Marked = true;
    return rows;
}

// Pairs a name with the edit it makes. The name serves both as the history's step name and as the
// trace that identifies a failing command.
struct Command {
    const char* name;
    std::function<void(RowsEdit&)> run;
};

// The changes the window's commands make, each as the command makes it.
const std::vector<Command>& Commands() {
    // Built once as a function-local static. Each lambda acts only on the RowsEdit it is given, so
    // the list carries no state from one test to the next.
    static const std::vector<Command> commands = {
        {"delete one address",
         [](RowsEdit& edit) {
             // Removes all three Мира 5 rows, the equal pair included. That makes three held rows
             // in the held-count test.
             edit.Remove(
                 Where(edit.Model(), [](const BaseRecord& r) { return StreetIs(r, "Мира") && r.House == "5"; }));
             edit.Reorder();
         }},
        {"delete marked addresses",
         [](RowsEdit& edit) {
             edit.Remove(Where(edit.Model(), [](const BaseRecord& r) {
                 return (StreetIs(r, "Мира") && r.House == "5") || (StreetIs(r, "Садовая") && r.House == "1");
             }));
             edit.Reorder();
         }},
        {"delete a street's last rows",
         [](RowsEdit& edit) {
             edit.Remove(Where(edit.Model(), [](const BaseRecord& r) { return StreetIs(r, "Ленина"); }));
             edit.Reorder();
         }},
        {"delete everything",
         [](RowsEdit& edit) {
             edit.Remove(Where(edit.Model(), [](const BaseRecord&) { return true; }));
             edit.Reorder();
         }},
        {"delete one of two equal rows",
         [](RowsEdit& edit) {
             // Position 4 is the second of the two equal rows. Undo must put a copy back at
             // exactly that place, even though its twin next to it looks the same.
             edit.Remove(std::vector<uint32_t>{4});
             edit.Reorder();
         }},
        {"new key sorting before the marked row",
         [](RowsEdit& edit) {
             // Key 00…01 sorts ahead of the marked Мира 5 row at position 2, so the reorder pushes
             // the marked row down and undo must bring it back. The step still holds no rows,
             // because appended rows are not held.
             edit.Append(Row("Мира", "5", 0, 2, "0000000000000001"));
             edit.Reorder();
         }},
        {"new address on a new street",
         [](RowsEdit& edit) {
             // The street is absent from the fixture and sorts before every street in it, so the
             // reorder puts the new row at the front.
             edit.Append(Row("Абрикосовая", "1", 0, 0, "0900000000000001", true));
             edit.Reorder();
         }},
        {"edit key, no reorder",
         [](RowsEdit& edit) {
             // Without a reorder the new key stays out of order at position 0. Only this one row
             // is held.
             edit.Change(0).KeyHex = "FF00000000000001";
             edit.Change(0).Report = "новый";
         }},
        {"default key, no reorder",
         [](RowsEdit& edit) {
             // Passes Ленина's default from its first key to its second without normalizing, which
             // changes two rows and so holds two.
             edit.Change(0).KeyDef = false;
             edit.Change(1).KeyDef = true;
         }},
        {"rename street",
         [](RowsEdit& edit) {
             // Every Садовая row is renamed, and the reorder then moves them to the front. Each of
             // the three rows is held once, although it is both changed and moved.
             for (uint32_t i : Where(edit.Model(), [](const BaseRecord& r) { return StreetIs(r, "Садовая"); }))
                 edit.Change(i).Street = cp1251::FromUtf8("Абрикосовая");
             edit.Reorder();
         }},
        {"edit address merging into another",
         [](RowsEdit& edit) {
             // Ленина's two rows take Мира 5's whole address. That leaves the merged address with
             // two default keys, Ленина's first and Мира 5's first, for NormalizeDefaultKeys to
             // settle with no reorder.
             for (uint32_t i : Where(edit.Model(), [](const BaseRecord& r) { return StreetIs(r, "Ленина"); })) {
                 BaseRecord& row = edit.Change(i);
                 row.Street = cp1251::FromUtf8("Мира");
                 row.House = "5";
                 row.Corpus = 0;
                 row.Entrance = 2;
             }
             edit.NormalizeDefaultKeys();
         }},
        {"paste with defaults settled on rows already there",
         [](RowsEdit& edit) {
             // Both new rows come as defaults: the first in order wins, so the
             // rows already there lose theirs.
             edit.Append(Row("Ленина", "", 7, 3, "0000000000000001", true));
             edit.Append(Row("Садовая", "2", 0, 0, "0000000000000002", true));
             // Two rows are held: the rows already there that lose their default. The two appended
             // rows are not held.
             edit.NormalizeDefaultKeys();
         }},
        {"change a row, then delete it",
         [](RowsEdit& edit) {
             // The change and the removal happen in one edit. Undo must bring the row back with
             // its comment as it stood before the change, not with the temporary one.
             edit.Change(5).Report = "временно";
             edit.Remove(std::vector<uint32_t>{5});
             edit.Reorder();
         }},
        {"a row added and deleted again",
         [](RowsEdit& edit) {
             // The appended row is removed again at the last position, so it leaves no trace.
             // Clearing row 3's comment is the only lasting change, which keeps the before and
             // after dumps different.
             edit.Append(Row("Мира", "9", 0, 0, "0A00000000000001"));
             edit.Remove(std::vector<uint32_t>{static_cast<uint32_t>(edit.Model().Rows.size() - 1)});
             edit.Change(3).Report = "";
             edit.Reorder();
         }},
    };
    return commands;
}

class UndoTest : public ::testing::Test {
protected:
    // ReorderRows puts the fixture into the model's own order, and the positions the commands use
    // refer to that order.
    void SetUp() override {
        model.Rows = Fixture();
        model.ReorderRows();
    }

    // Runs `change` as one recorded step.
    RowsStep Run(const std::function<void(RowsEdit&)>& change) {
        RowsEdit edit(model);
        change(edit);
        RowsStep step;
        EXPECT_TRUE(edit.Finish(step));
        return step;
    }

    NullReporter report;
    DatabaseModel model{report};
    UndoHistory history;
};

TEST_F(UndoTest, EveryCommandIsUndoneAndRedoneExactly) {
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        // TEST_F calls SetUp only once per test, so it is called again here to give each command
        // the fixture afresh. Forget clears the step left by the previous command.
        SetUp();
        history.Forget();
        const std::string before = Dump(model);
        history.Record(command.name, Run(command.run));
        const std::string after = Dump(model);
        // An edit that changes nothing gives an empty step, which Record drops. The dumps must
        // differ, or the undo checks below would test nothing.
        ASSERT_NE(before, after);
        ASSERT_TRUE(history.CanUndo());
        EXPECT_EQ(history.UndoName(), command.name);
        // Two rounds show that a step can be undone and redone repeatedly, not just once.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(history.Undo(model));
            EXPECT_EQ(Dump(model), before);
            ASSERT_TRUE(history.Redo(model));
            EXPECT_EQ(Dump(model), after);
        }
    }
}

TEST_F(UndoTest, AStepHoldsOnlyTheRowsItTouched) {
    struct Case {
        const char* command;
        std::size_t held;
    };
    // Rows that only shift place are not held: the new key case moves the marked row yet holds
    // none. A step holds only the rows that existed before it and were removed or changed.
    const Case cases[] = {
        {"delete one address", 3},
        {"new key sorting before the marked row", 0},
        {"edit key, no reorder", 1},
        {"default key, no reorder", 2},
        {"rename street", 3},  // moved to the front as well as renamed: each once
        {"paste with defaults settled on rows already there", 2},
    };
    for (const Case& c : cases) {
        SetUp();
        const auto& commands = Commands();
        // Commands are looked up by name, and the assertion makes a renamed command fail outright
        // rather than be skipped.
        const auto it = std::find_if(commands.begin(), commands.end(),
                                     [&](const Command& command) { return std::string(command.name) == c.command; });
        ASSERT_NE(it, commands.end());
        EXPECT_EQ(Run(it->run).HeldRows(), c.held) << c.command;
    }
}

TEST_F(UndoTest, AKeyEditedOutOfOrderMovesAtTheNextReorderAndBothComeBack) {
    const std::string start = Dump(model);
    // Row 0 gets a key that sorts after its Ленина neighbour, and there is no reorder, so the rows
    // are left out of order.
    history.Record("edit", Run([](RowsEdit& edit) { edit.Change(0).KeyHex = "FF00000000000001"; }));
    const std::string edited = Dump(model);
    // Deleting elsewhere reorders: the edited key moves behind its neighbour.
    history.Record("delete", Run([](RowsEdit& edit) {
                       // Removes the last row. The reorder that follows moves the edited key from
                       // 0 to 1, so undoing the delete must restore the unsorted order the first
                       // edit left.
                       edit.Remove(std::vector<uint32_t>{8});
                       edit.Reorder();
                   }));
    EXPECT_EQ(model.Rows[1].KeyHex, "FF00000000000001");
    const std::string deleted = Dump(model);
    ASSERT_TRUE(history.Undo(model));
    EXPECT_EQ(Dump(model), edited);
    ASSERT_TRUE(history.Undo(model));
    EXPECT_EQ(Dump(model), start);
    ASSERT_TRUE(history.Redo(model));
    ASSERT_TRUE(history.Redo(model));
    EXPECT_EQ(Dump(model), deleted);
}

TEST_F(UndoTest, MarksAreNoStep) {
    // The step changes only the comment of row 2, which is marked.
    history.Record("edit", Run([](RowsEdit& edit) { edit.Change(2).Report = "новый"; }));
    // Marks set since the step stay set through undo and redo.
    model.Rows[2].Marked = false;
    model.Rows[0].Marked = true;
    ASSERT_TRUE(history.Undo(model));
    EXPECT_FALSE(model.Rows[2].Marked) << "the row that comes back keeps the mark of the row it replaces";
    EXPECT_TRUE(model.Rows[0].Marked);
    EXPECT_EQ(model.Rows[2].Report, "");
    model.Rows[2].Marked = true;
    // Redo likewise keeps the mark that was set after the undo.
    ASSERT_TRUE(history.Redo(model));
    EXPECT_TRUE(model.Rows[2].Marked);
    // A deleted row comes back with the mark it had.
    history.Record("delete", Run([](RowsEdit& edit) {
                       edit.Remove(std::vector<uint32_t>{2});
                       edit.Reorder();
                   }));
    ASSERT_TRUE(history.Undo(model));
    EXPECT_TRUE(model.Rows[2].Marked);
}

TEST_F(UndoTest, NumbersThatWereNotPositionsComeBack) {
    // As rows stand between an append and the next renumbering.
    model.Rows[3].Number = 0;
    model.Rows[5].Number = 42;
    const std::string before = Dump(model);
    history.Record("delete", Run([](RowsEdit& edit) {
                       edit.Remove(std::vector<uint32_t>{0});
                       edit.Reorder();
                   }));
    ASSERT_TRUE(history.Undo(model));
    EXPECT_EQ(Dump(model), before);
}

TEST_F(UndoTest, RowsAppendedBeforeTheEditBeganAreTheStep) {
    // The device dialog appends its keys first, then the window records them.
    const std::string before = Dump(model);
    const std::size_t rowsBefore = model.Rows.size();
    BaseRecord key = Row("A1", "", 0, 0, "0B00000000000001");
    key.Number = 5;  // whatever the reading left there
    model.Rows.push_back(key);
    // A second default key for Мира 5, which already has one, so NormalizeDefaultKeys has defaults
    // to settle in the same step.
    model.Rows.push_back(Row("Мира", "5", 0, 2, "0000000000000009", true));
    // The second argument is the row count before the appends. Rows beyond it become part of the
    // step, along with any changes the normalization makes.
    RowsEdit edit(model, rowsBefore);
    edit.NormalizeDefaultKeys();
    RowsStep step;
    ASSERT_TRUE(edit.Finish(step));
    history.Record("import", std::move(step));
    const std::string after = Dump(model);
    ASSERT_TRUE(history.Undo(model));
    // One undo removes both appended rows and reverts the normalization.
    EXPECT_EQ(Dump(model), before);
    ASSERT_TRUE(history.Redo(model));
    EXPECT_EQ(Dump(model), after);
}

TEST_F(UndoTest, NothingChangedIsNoStep) {
    // A reorder of rows already in order and a comment set to its own value both give empty steps.
    EXPECT_TRUE(Run([](RowsEdit& edit) { edit.Reorder(); }).Empty());
    EXPECT_TRUE(Run([](RowsEdit& edit) { edit.Change(1).Report = edit.Model().Rows[1].Report; }).Empty());
    // Recording an empty step leaves nothing to undo.
    history.Record("nothing", RowsStep());
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoTest, AStepRefusesRowsThatAreNotAsItLeftThem) {
    // Changes nobody recorded: the step no longer fits, and the rows stay as they are.
    const std::vector<std::function<void(std::vector<BaseRecord>&)>> behindTheBack = {
        [](std::vector<BaseRecord>& rows) { rows[0].KeyHex = "EE00000000000001"; },  // the row the step put in
        [](std::vector<BaseRecord>& rows) { rows.pop_back(); },
        [](std::vector<BaseRecord>& rows) { rows.push_back(rows.front()); },
    };
    for (const auto& change : behindTheBack) {
        SetUp();
        // Row 0 gets key DD…. Each change then disturbs the rows the step left: the row holding
        // that key, the last row, or an extra copy of the first row.
        history.Record("edit", Run([](RowsEdit& edit) { edit.Change(0).KeyHex = "DD00000000000001"; }));
        change(model.Rows);
        const std::string changed = Dump(model);
        // Undo refuses rather than overwrite rows it cannot match. It leaves them as they are and
        // drops the whole history, so AtSavedState is false as well.
        EXPECT_FALSE(history.Undo(model));
        EXPECT_EQ(Dump(model), changed);
        EXPECT_FALSE(history.CanUndo()) << "a history that no longer fits is dropped";
        EXPECT_FALSE(history.AtSavedState());
    }

    // Rows taken away behind an edit's back: no step can be made.
    RowsEdit edit(model);
    model.Rows.pop_back();
    RowsStep step;
    EXPECT_FALSE(edit.Finish(step));
}

// Random edits of every kind on random rows, undone all the way back and
// done again all the way forward.
TEST_F(UndoTest, RandomChainsGoBackAndForthExactly) {
    // Thirty fixed seeds make each random chain repeatable, and SCOPED_TRACE names the seed that
    // fails.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t n) {
            // Draws uniformly from 0 to n - 1. Callers never pass zero: when rows is empty, the
            // first branch takes over and uses a fresh row instead of indexing.
            return static_cast<uint32_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
        };
        SetUp();
        history.Forget();
        std::vector<std::string> states = {Dump(model)};
        for (int s = 0; s < 12; ++s) {
            // Kind 0 appends, 1 removes, 2 changes a key, and 3 and 4 move a row to another street
            // and flip its default. Kind 3 then reorders, while kinds 4 and 0 normalize the
            // defaults.
            const uint32_t kind = pick(5);
            history.Record("step", Run([&](RowsEdit& edit) {
                               std::vector<BaseRecord>& rows = edit.Model().Rows;
                               for (uint32_t n = pick(4) + 1; n > 0; --n) {
                                   if (kind == 0 || rows.empty()) {
                                       BaseRecord row = rows.empty() ? Row("Мира", "1", 0, 0) : rows[pick(rows.size())];
                                       row.KeyHex = std::to_string(pick(3)) + "0";  // duplicates now and then
                                       row.KeyDef = pick(2);
                                       edit.Append(row);
                                   } else if (kind == 1) {
                                       edit.Remove(std::vector<uint32_t>{pick(rows.size())});
                                   } else if (kind == 2) {
                                       edit.Change(pick(rows.size())).KeyHex = std::to_string(pick(9));
                                   } else {
                                       BaseRecord& row = edit.Change(pick(rows.size()));
                                       row.Street = rows[pick(rows.size())].Street;
                                       row.KeyDef = !row.KeyDef;
                                   }
                               }
                               if (kind == 3) edit.Reorder();
                               if (kind == 4 || kind == 0) edit.NormalizeDefaultKeys();
                           }));
            // A step that changed nothing is not recorded, so the undo count grows only when the
            // state changed. With twelve steps, far below the hundred-step limit, states holds the
            // start plus one dump per recorded step.
            if (history.UndoCount() == states.size())
                states.push_back(Dump(model));
            else
                EXPECT_EQ(Dump(model), states.back()) << "no step, no change";
        }
        ASSERT_EQ(history.UndoCount() + 1, states.size());
        // Undo walks from the last state back to the start, and redo walks forward again. Each
        // stop is compared with the dump taken at that point.
        for (std::size_t k = states.size() - 1; k > 0; --k) {
            ASSERT_TRUE(history.Undo(model));
            EXPECT_EQ(Dump(model), states[k - 1]) << "undo to state " << k - 1;
        }
        for (std::size_t k = 1; k < states.size(); ++k) {
            ASSERT_TRUE(history.Redo(model));
            EXPECT_EQ(Dump(model), states[k]) << "redo to state " << k;
        }
    }
}

TEST(UndoHistory, TheSavedStateAndTheLimit) {
    NullReporter report;
    DatabaseModel model(report);
    // A limit of three steps; only the final part of the test reaches it.
    UndoHistory history(3);
    const auto add = [&](const char* key) {
        RowsEdit edit(model);
        edit.Append(Row("Мира", "1", 0, 0, key));
        edit.Reorder();
        RowsStep step;
        EXPECT_TRUE(edit.Finish(step));
        history.Record(key, std::move(step));
    };
    EXPECT_TRUE(history.AtSavedState()) << "a new database equals its (empty) start";
    add("01");
    EXPECT_FALSE(history.AtSavedState());
    ASSERT_TRUE(history.Undo(model));
    EXPECT_TRUE(history.AtSavedState());
    EXPECT_EQ(history.RedoName(), "01");
    ASSERT_TRUE(history.Redo(model));
    // MarkSaved ties the saved state to the current point in the history: one step done.
    history.MarkSaved();  // saved with one row
    add("02");
    EXPECT_FALSE(history.AtSavedState());
    ASSERT_TRUE(history.Undo(model));
    EXPECT_TRUE(history.AtSavedState());
    ASSERT_TRUE(history.Undo(model));
    EXPECT_FALSE(history.AtSavedState()) << "undone past the save";
    ASSERT_TRUE(history.Redo(model));
    EXPECT_TRUE(history.AtSavedState());
    add("03");
    ASSERT_TRUE(history.Undo(model));
    EXPECT_TRUE(history.AtSavedState());
    ASSERT_TRUE(history.Undo(model));
    add("04");  // drops the redo of "01" and "03": the saved state is gone for good
    EXPECT_FALSE(history.CanRedo());
    // With the redo side dropped, no point that undo can reach matches the save.
    while (history.CanUndo()) {
        history.Undo(model);
        EXPECT_FALSE(history.AtSavedState());
    }

    // At most three steps; the oldest go first.
    history.Forget();
    model.Rows.clear();
    model.Streets.clear();
    // Five steps against a limit of three: the two oldest drop out of the history but their rows
    // stay. Undoing everything therefore leaves two rows.
    for (const char* key : {"11", "12", "13", "14", "15"}) add(key);
    EXPECT_EQ(history.UndoCount(), 3u);
    EXPECT_EQ(history.UndoName(), "15");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(history.Undo(model));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(model.Rows.size(), 2u) << "the two oldest steps stay done";
}

TEST_F(UndoTest, AJoinedChangeIsUndoneAndRedoneWithItsStep) {
    history.Record("comment", Run([](RowsEdit& edit) { edit.Change(2).Report = "c"; }));
    const std::string before = Dump(model);
    // A key deleted, then (after the refresh) the default passed on to the other key.
    history.Record("delete", Run([](RowsEdit& edit) {
                       edit.Remove(std::vector<uint32_t>{0});
                       edit.Reorder();
                   }));
    // The third argument joins this change to the last step. The count stays at two and the name
    // stays "delete", and one undo reverts both changes.
    history.Record("default", Run([](RowsEdit& edit) { edit.Change(0).KeyDef = true; }), true);
    const std::string after = Dump(model);
    EXPECT_EQ(history.UndoCount(), 2u);
    EXPECT_EQ(history.UndoName(), "delete");
    ASSERT_TRUE(history.Undo(model));
    EXPECT_EQ(Dump(model), before);
    ASSERT_TRUE(history.Redo(model));
    EXPECT_EQ(Dump(model), after);
    // Nothing to join after an undo, not even the step before: a step of its own.
    ASSERT_TRUE(history.Undo(model));
    history.Record("edit", Run([](RowsEdit& edit) { edit.Change(1).Report = "x"; }), true);
    EXPECT_EQ(history.UndoCount(), 2u);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoName(), "edit");
}

TEST(UndoHistory, KeepsAHundredSteps) {
    NullReporter report;
    DatabaseModel model(report);
    UndoHistory history;
    // Makes 120 single-row appends without a reorder. Only the last 100 can be undone, which
    // leaves the first 20 rows in place.
    for (int i = 0; i < 120; ++i) {
        RowsEdit edit(model);
        edit.Append(Row("Мира", std::to_string(i), 0, 0));
        RowsStep step;
        ASSERT_TRUE(edit.Finish(step));
        history.Record("add", std::move(step));
    }
    EXPECT_EQ(history.UndoCount(), 100u);
    while (history.Undo(model)) {
    }
    EXPECT_EQ(model.Rows.size(), 20u);
}

}  // namespace
