// Undo and redo in the database window: every command that changes stored
// data is taken back and done again from the keyboard, to the very rows
// before and after it, and the caption's "*" follows the saved file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <functional>

#include <QComboBox>

#include "Cp1251.h"
#include "ExtMaskEdit.h"
#include "GradientCheck.h"
#include "device_import.h"
#include "editing_fixture.h"

using namespace cp1251_literals;

namespace {

class UndoWindowTest : public EditingTest {
protected:
    // Opens three addresses in a file of this name, the window active.
    void Start(const std::string& name = "keys.dbf") {
        form = Open(WriteDatabase(dir.File(name), ThreeAddresses()));
        ASSERT_NE(form, nullptr);
        host.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    }
    StringGrid& Streets() { return *form->SG_Streets; }
    void Click(StringGrid& grid, int line, int col = 1) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(col, line).center());
    }
    // Marks lines as a user does: a click, then Space.
    void Mark(std::initializer_list<int> lines) {
        for (int line : lines) {
            Click(Streets(), line);
            QTest::keyClick(&Streets(), Qt::Key_Space);
        }
    }
    std::string Marks() {
        std::string out;
        for (int line = 1; line < Streets().RowCount(); ++line) out += Streets().Cell(0, line);
        return out;
    }
    void Shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The address dialog may have left another window active.
        host.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
        Streets().setFocus();
        QTest::keyClick(host.window.windowHandle(), key, modifiers);
    }
    void Undo() { Shortcut(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    std::string Rows() { return RowsDump(form->Model().Rows); }
    bool Starred() { return Caption(*form).endsWith(QLatin1Char('*')); }
    static void SetClipboard(const char* utf8) { QApplication::clipboard()->setText(QString::fromUtf8(utf8)); }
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
        {"добавление адреса", [] {},
         [this] {
             OnDialog([](TAddStreetsDlg&) {
                 Type("Садовая");
                 Press(Qt::Key_Tab);
                 Type("9");
                 Press(Qt::Key_Return);
             });
             form->ActMenu_NewRecord->trigger();
         }},
        {"добавление ключа", [] {},
         [this] {
             // Added and staying open (Ctrl+Enter), then closed.
             OnDialog([](TAddStreetsDlg&) {
                 Type("ab");
                 Press(Qt::Key_Return, Qt::ControlModifier);
                 Press(Qt::Key_Escape);
             });
             form->ActMenu_NewKey->trigger();
         }},
        {"изменение ключа", [this] { Click(*form->SG_Keys, 2); },
         [this] {
             OnDialog([](TAddStreetsDlg&) {
                 Type("ff");
                 Press(Qt::Key_Tab);
                 Type("в подвале");
                 Press(Qt::Key_Return);
             });
             form->ActMenu_EditKey->trigger();
         }},
        {"удаление ключа", [] {},
         [this] {
             // The default: the key that takes its line takes the default too.
             form->ActMenu_DeleteKey->trigger();
         }},
        {"удаление ключа", [this] { Mark({1}); },
         [this] {
             // Under the marks filter the address's other key is out of sight; its first row takes the default.
             form->CHG_FilterSelect->Click();
             form->ActMenu_DeleteKey->trigger();
         }},
        {"выбор ключа по умолчанию", [this] { Click(*form->SG_Keys, 2); },
         [this] { form->ActMenu_KeyDefault->trigger(); }},
        {"изменение адреса", [this] { Click(Streets(), 2); },
         [this] {
             OnDialog([](TAddStreetsDlg& d) {
                 d.CB_Streets->lineEdit()->selectAll();
                 Type("Ленина");
                 Press(Qt::Key_Tab);
                 Press(Qt::Key_Backspace);
                 Type(" 7 3");
                 Press(Qt::Key_Return);
             });
             form->ActMenu_EditRecord->trigger();
         }},
        {"переименование улицы", [this] { Click(Streets(), 2); },
         [this] {
             OnDialog([](TAddStreetsDlg& d) {
                 d.CB_Streets->lineEdit()->selectAll();
                 Type("Абрикосовая");
                 Press(Qt::Key_Return);
             });
             form->ActMenu_RenameStreet->trigger();
         }},
        {"удаление адреса", [this] { Click(Streets(), 3); },
         [this] {
             host.confirmAnswers = {true};
             form->ActMenu_DeleteRecord->trigger();
         }},
        {"вставка адресов", [] { SetClipboard("Садовая\t9\t0\t0\t0700000000000001\t\t1\n"); },
         [this] { form->ActMenu_PasteExecute(); }},
        {"вставка ключей",
         [this] {
             SetClipboard("0800000000000001\tx\n0900000000000001\t\n");
             Click(Streets(), 1);
         },
         [this] { form->ActMenu_PasteKeyExecute(); }},
        {"импорт из таблицы", [] { SetClipboard("Садовая 9\t\t\t\r\nМира 5/1-2\tкл01\t\t\r\n"); },
         [this] { form->BTN_ImportExcelClick(); }},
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
        static int file = 0;
        Start("case" + std::to_string(++file) + ".dbf");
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
        Shortcut(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Rows(), after) << "Ctrl+Y redoes too";
        host.questionAnswers = {mrNo};
        form->close();
        TestHost::Settle();
    }
}

TEST_F(UndoWindowTest, TheAddressThatComesBackIsShown) {
    Start();
    Mark({3});
    host.confirmAnswers = {true};
    form->ActMenu_DeleteSelect->trigger();
    ASSERT_EQ(Streets().RowCount(), 3);
    Click(Streets(), 1);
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

namespace {

// A device import that found nothing to add tells the window only that rows
// may come; an undo in between must not make the next added row count as
// one the table had before.
TEST_F(UndoWindowTest, AnImportOfNothingLeavesTheNextStepWhole) {
    Start();
    const auto addAddress = [this](const char* house) {
        OnDialog([house](TAddStreetsDlg&) {
            Type("Абрикосовая");
            Press(Qt::Key_Tab);
            Type(house);
            Press(Qt::Key_Return);
        });
        form->ActMenu_NewRecord->trigger();
    };
    const std::string file = Rows();
    addAddress("9");
    form->RowsChanging();
    std::vector<BaseRecord> none;
    ASSERT_EQ(ImportDeviceKeys(form->Model(), none), 0);
    Undo();
    ASSERT_EQ(Rows(), file);
    addAddress("11");
    ASSERT_NE(Rows(), file);
    Undo();
    EXPECT_EQ(Rows(), file);
    EXPECT_FALSE(Starred());
}

}  // namespace
