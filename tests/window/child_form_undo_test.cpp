// Undo and redo in the database window: every command that changes stored
// data is taken back and done again from the keyboard, to the very rows
// before and after it, and the caption's "*" follows the saved file.
#include <gtest/gtest.h>

#include <QAction>
#include <functional>

#include "Cp1251.h"
#include "device_import.h"
#include "marks_window_fixture.h"

using namespace cp1251_literals;

namespace {

class UndoWindowTest : public MarksWindowTest {
protected:
    // Opens three addresses in a file of this name, the window active.
    void Start(const std::string& name = "keys.dbf") {
        form = Open(WriteDatabase(dir.File(name), ThreeAddresses()));
        ASSERT_NE(form, nullptr);
        host.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        Streets().setFocus();
        QTest::keyClick(host.window.windowHandle(), key, modifiers);
    }
    void Undo() { Press(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    std::string Rows() { return RowsDump(form->Model().Rows); }
    bool Starred() { return Caption(*form).endsWith(QLatin1Char('*')); }
};

TEST_F(UndoWindowTest, EveryCommandIsUndoneAndRedone) {
    struct Case {
        const char* step;  // as the status line names it
        std::function<void()> prepare, run;
    };
    const Case cases[] = {
        {"удаление помеченных записей", [this] { Mark({3}); },
         [this] {
             host.confirmAnswers = {true};
             form->ActMenu_DeleteSelect->trigger();
         }},
        {"удаление всех записей кроме помеченных", [this] { Mark({1}); },
         [this] {
             host.confirmAnswers = {true};
             form->ActMenu_DeleteUnselect->trigger();
         }},
        {"импорт ключей из прибора", [] {},
         [this] {
             // As the device dialog imports: it tells the window, appends, tells again.
             std::vector<BaseRecord> keys = {Row("", "", 0, 0, "0000000000000A01"),
                                             Row("", "", 0, 0, "0000000000000A02")};
             form->RowsChanging();
             ASSERT_EQ(ImportDeviceKeys(form->Model(), keys), 2);
             form->RowsChanged();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Start(std::string(c.step) + ".dbf");
        c.prepare();
        const std::string before = Rows();
        EXPECT_FALSE(form->ActMenu_Undo->isEnabled());
        c.run();
        const std::string after = Rows();
        ASSERT_NE(after, before);
        EXPECT_TRUE(Starred());
        ASSERT_TRUE(form->ActMenu_Undo->isEnabled());
        EXPECT_FALSE(form->ActMenu_Redo->isEnabled());

        Undo();
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(LastMessage(), std::string("Отменено: ") + c.step);
        EXPECT_FALSE(Starred()) << "back at the file's rows";
        EXPECT_FALSE(form->Modified());
        EXPECT_FALSE(form->ActMenu_Undo->isEnabled());
        ASSERT_TRUE(form->ActMenu_Redo->isEnabled());

        Redo();
        EXPECT_EQ(Rows(), after);
        EXPECT_EQ(LastMessage(), std::string("Повторено: ") + c.step);
        EXPECT_TRUE(Starred());
        Undo();
        Press(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Rows(), after) << "Ctrl+Y redoes too";
    }
}

TEST_F(UndoWindowTest, TheAddressThatComesBackIsShown) {
    Start();
    Mark({3});
    host.confirmAnswers = {true};
    form->ActMenu_DeleteSelect->trigger();
    ASSERT_EQ(Streets().RowCount(), 3);
    Click(1);
    Undo();
    EXPECT_EQ(Streets().RowCount(), 4);
    EXPECT_EQ(Streets().Row(), 3);
    EXPECT_EQ(Marks(), "001") << "it comes back marked, as it went";
}

TEST_F(UndoWindowTest, TheStarFollowsTheSavedRows) {
    Start();
    Mark({1});
    host.confirmAnswers = {true, true};
    form->ActMenu_DeleteSelect->trigger();
    ASSERT_TRUE(Starred());
    ASSERT_EQ(form->ActMenu_SaveExecute(), SaveOutcome::kSaved);
    EXPECT_FALSE(Starred());
    Undo();
    EXPECT_TRUE(Starred()) << "the file has the rows without Ленина";
    Redo();
    EXPECT_FALSE(Starred()) << "saving moved the saved point";

    // A new step after an undo past the save leaves no way back to the file's rows.
    Undo();
    Mark({2});
    form->ActMenu_DeleteSelect->trigger();
    EXPECT_TRUE(Starred());
    Undo();
    EXPECT_TRUE(Starred());
    EXPECT_FALSE(form->ActMenu_Undo->isEnabled());
}

TEST_F(UndoWindowTest, MarksAreNoStepsAndAChangeWithoutAStepEndsTheHistory) {
    Start();
    Mark({1, 2});
    EXPECT_FALSE(form->ActMenu_Undo->isEnabled()) << "marks are no step";
    host.confirmAnswers = {true};
    form->ActMenu_DeleteSelect->trigger();
    ASSERT_TRUE(form->ActMenu_Undo->isEnabled());
    // A command that changes rows without recording a step.
    form->Model().Rows.pop_back();
    form->UpdateViews(true);
    form->SetModified();
    EXPECT_FALSE(form->ActMenu_Undo->isEnabled());
    const std::string rows = Rows();
    Undo();
    EXPECT_EQ(Rows(), rows);
    EXPECT_TRUE(Starred());
}

}  // namespace
