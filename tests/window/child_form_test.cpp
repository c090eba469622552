// The life of a database window: opening, the grids it fills, saving,
// closing with its question, and the window while it is busy.
#include "child_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QFileDialog>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "Cp1251.h"
#include "ShadowLabel.h"
#include "control_types.h"
#include "database_window.h"
#include "export_dialog.h"
#include "key_database.h"
#include "window_fixtures.h"

using namespace cp1251_literals;

namespace {

using ChildFormTest = WindowTest;

// Reads a written file back into a fresh model, using a reporter that shows nothing. A result
// other than 1 is recorded as a failure. The rows are returned by value, since the model goes out
// of scope.
std::vector<BaseRecord> Load(const std::string& path) {
    NullReporter report;
    DatabaseModel model(report);
    EXPECT_EQ(LoadKeyDatabase(model, path), 1);
    return model.Rows;
}

TEST_F(ChildFormTest, OpensAFileIntoItsGrids) {
    TChildForm* form = OpenThree();
    ASSERT_NE(form, nullptr);
    // An opened window's caption is the file's path.
    EXPECT_EQ(Caption(*form), QString::fromStdString(dir.File("keys.dbf")));
    EXPECT_FALSE(form->Modified());
    // Four lines, the header and three addresses, with the header as the one fixed row.
    ASSERT_EQ(form->SG_Streets->RowCount(), 4);
    EXPECT_EQ(form->SG_Streets->FixedRows(), 1);
    EXPECT_EQ(LineText(*form->SG_Streets, 0), "|Улица|Дом|Корпус|Подъезд");
    // An address line reads mark, street, house and the two numbers. "-" stands for an empty house
    // or a zero, as Ленина has house "" with 7 and 3.
    EXPECT_EQ(LineText(*form->SG_Streets, 1), "0|Ленина|-|7|3");
    EXPECT_EQ(LineText(*form->SG_Streets, 2), "0|Мира|12а|-|2");
    EXPECT_EQ(LineText(*form->SG_Streets, 3), "0|Мира|12/3|1|-");
    EXPECT_EQ(form->SG_Streets->Row(), 1);
    ASSERT_EQ(form->SG_Keys->RowCount(), 3);
    // A key line reads a first column, the key's 16 hex digits as eight spaced bytes, and the
    // comment. Ленина's two keys differ in the first column.
    EXPECT_EQ(LineText(*form->SG_Keys, 0), "|Ключ|Комментарий");
    EXPECT_EQ(LineText(*form->SG_Keys, 1), "1|01 00 00 00 00 00 00 01|у двери");
    EXPECT_EQ(LineText(*form->SG_Keys, 2), "0|02 00 00 00 00 00 00 01|");
    // Three address lines are shown, resting on six rows in all.
    EXPECT_EQ(form->SL_CountFilterRecords->Caption(), "3");
    EXPECT_EQ(form->SL_CountAllRecords->Caption(), "6");
    EXPECT_EQ(form->SL_CountSelected->Caption(), "0");
    EXPECT_TRUE(form->ActMenu_Save->isEnabled());
    EXPECT_TRUE(form->ActMenu_SaveAs->isEnabled());
    EXPECT_FALSE(form->ActMenu_ExportToNBX4->isEnabled()) << "nothing is marked";
    EXPECT_TRUE(form->Selection().IsSelected(0)) << "the current line is selected";
    EXPECT_EQ(host.busyChildren, 0);
}

TEST_F(ChildFormTest, NewWindowsAreNumberedByTheWindowsOpen) {
    // New windows are named from the count of windows open, so two open windows give 1 and 2.
    // After the first closes, the next is 2 again.
    TChildForm* first = CreateDatabaseWindow(host);
    TChildForm* second = CreateDatabaseWindow(host);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Caption(*first), QStringLiteral("Новая база 1"));
    EXPECT_EQ(Caption(*second), QStringLiteral("Новая база 2"));
    first->close();
    // Settle lets the close complete before the next window is counted.
    TestHost::Settle();
    TChildForm* third = CreateDatabaseWindow(host);
    ASSERT_TRUE(third);
    EXPECT_EQ(Caption(*third), QStringLiteral("Новая база 2")) << "a count, not a sequence";

    // An empty database: only the headers, nothing fixed, nothing to do but close.
    EXPECT_EQ(third->SG_Streets->RowCount(), 1);
    EXPECT_EQ(third->SG_Streets->FixedRows(), 0);
    EXPECT_EQ(third->SG_Keys->RowCount(), 1);
    EXPECT_EQ(third->SG_Keys->FixedRows(), 0);
    EXPECT_EQ(third->SL_CountFilterRecords->Caption(), "0");
    EXPECT_EQ(third->SL_CountAllRecords->Caption(), "0");
    // Every action is disabled except Close, reading the device memory and a new record.
    for (QAction* action : third->actions())
        EXPECT_EQ(action->isEnabled(), action == third->ActMenu_Close || action == third->ActMenu_ReadMemoryDevice ||
                                           action == third->ActMenu_NewRecord)
            << action->text().toStdString();

    // With two windows open and a limit of 2, no window is made and null is returned.
    host.maxChildren = 2;
    EXPECT_EQ(CreateDatabaseWindow(host), nullptr);
    EXPECT_EQ(host.MdiChildCount(), 2);
}

TEST_F(ChildFormTest, AFileShownAlreadyIsBroughtForwardUnderAnyPath) {
    // The same file is reached by five names: absolute, relative to the working directory dir,
    // through "..", through a symbolic link, and through a hard link in sub.
    std::filesystem::create_directory(dir.File("sub"));
    const std::string path = WriteDatabase(dir.File("keys.dbf"), ThreeAddresses());
    ASSERT_EQ(::symlink(path.c_str(), dir.File("link.dbf").c_str()), 0);
    ASSERT_EQ(::link(path.c_str(), dir.File("sub/hard.dbf").c_str()), 0);
    TChildForm* form = Open(path);
    ASSERT_NE(form, nullptr);
    // Edits that a second reading would hide.
    form->Model().Rows.pop_back();
    form->UpdateViews(false);
    form->SetModified();
    // A second window becomes active, so bringing the first one forward can be seen.
    CreateDatabaseWindow(host);
    for (const std::string& same : {path, std::string("keys.dbf"), std::string("./sub/../keys.dbf"),
                                    dir.File("link.dbf"), dir.File("sub/hard.dbf")}) {
        // false means no new window was made and the existing one was activated instead.
        EXPECT_FALSE(OpenDatabaseFile(host, same)) << same;
        EXPECT_EQ(host.area->activeSubWindow()->widget(), form) << same;
        EXPECT_EQ(host.MdiChildCount(), 2) << same;
        EXPECT_EQ(form->Model().Rows.size(), 5u) << "nothing read again: " << same;
    }
    // Letter case names another file on this system.
    WriteDatabase(dir.File("Keys.dbf"), ThreeAddresses());
    EXPECT_TRUE(OpenDatabaseFile(host, dir.File("Keys.dbf")));
    EXPECT_EQ(host.MdiChildCount(), 3);
    // At the limit a shown file still comes forward.
    host.maxChildren = 3;
    // Three windows are open and the limit is 3, yet the file already shown still comes forward.
    EXPECT_FALSE(OpenDatabaseFile(host, "keys.dbf"));
    EXPECT_EQ(host.area->activeSubWindow()->widget(), form);
}

TEST_F(ChildFormTest, AFileThatIsNoKeyDatabaseLeavesNoWindow) {
    // A valid table with one character field NAME of width 10 and one record, but not in the key
    // database format.
    WriteFileBytes(dir.File("other.dbf"), TableBytes({{"NAME", 'C', 10}}, {" Иванов    "}));
    WriteFileBytes(dir.File("broken.dbf"), "not a table");
    struct Case {
        std::string file;
        const char* message;
    };
    const Case cases[] = {{"other.dbf", "Формат файла не соответствует базе!"},
                          {"broken.dbf", "Ошибка при загрузке базы!"},
                          {"missing.dbf", "Ошибка при загрузке базы!"}};
    for (const Case& c : cases) {
        // Here OpenDatabaseFile returns true although no window stays, unlike the already-shown
        // case, where it returned false.
        EXPECT_TRUE(OpenDatabaseFile(host, dir.File(c.file)));
        TestHost::Settle();
        EXPECT_EQ(host.MdiChildCount(), 0) << c.file;
        // Each failure reports an error whose detail is the path, and asks no question.
        ASSERT_FALSE(host.report.messages.empty());
        EXPECT_EQ(cp1251::ToUtf8(host.report.Last().text), c.message) << c.file;
        EXPECT_EQ(host.report.Last().detail, dir.File(c.file));
        EXPECT_EQ(host.report.Last().kind, kMessageError);
        EXPECT_EQ(host.questionsAsked, 0);
    }
}

TEST_F(ChildFormTest, SaveAsWritesTheFileAndKeepsTheCurrentDirectory) {
    TChildForm* form = CreateDatabaseWindow(host);
    // The empty window keeps Save As disabled, so the action is enabled by hand and Execute is
    // called directly to reach its own check.
    form->ActMenu_SaveAs->setEnabled(true);
    form->ActMenu_SaveAsExecute();
    EXPECT_EQ(cp1251::ToUtf8(host.report.Last().text), "Нет данных для записи!");
    EXPECT_EQ(host.report.Last().kind, kMessageInfo);
    EXPECT_EQ(host.fileDialogsShown, 0) << "no dialog for an empty database";

    // UpdateViews(true) shows the rows, and SetModified adds the star to the caption.
    form->Model().Rows = ThreeAddresses();
    form->UpdateViews(true);
    form->SetModified();
    EXPECT_EQ(Caption(*form), QStringLiteral("Новая база 1*"));
    TempDir elsewhere;
    const std::string target = elsewhere.File("новая.dbf");
    // fileAnswers supplies the dialog's result, and onFileDialog sees the dialog before it
    // answers.
    host.fileAnswers = {target};
    host.onFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Сохранить базу под именем..."));
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("DBF файл (*.dbf)")});
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("dbf"));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << "it asks before overwriting";
        std::filesystem::current_path(elsewhere.Path());  // as a dialog that browsed away may leave it
    };
    form->ActMenu_SaveAs->trigger();
    // The save puts the working directory back to dir, whatever the dialog left.
    EXPECT_EQ(std::filesystem::current_path().string(), dir.Path());
    EXPECT_EQ(form->FileName(), target);
    EXPECT_EQ(Caption(*form), QString::fromStdString(target));
    EXPECT_FALSE(form->Modified());
    // The written file reads back with all six rows.
    EXPECT_EQ(Load(target).size(), 6u);

    // Ctrl+S writes to the file the window is bound to.
    form->Model().Rows.pop_back();
    form->UpdateViews(true);
    form->SetModified();
    // The shortcut needs the main window active and focus inside the child before Ctrl+S is sent
    // to the window.
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    form->SG_Streets->setFocus();
    QTest::keyClick(host.window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(form->Modified());
    // Ctrl+S wrote the five rows to the bound file without a second dialog.
    EXPECT_EQ(Load(target).size(), 5u);
    EXPECT_EQ(host.fileDialogsShown, 1);
}

TEST_F(ChildFormTest, AFailedSaveKeepsTheEditsMarkedAndTheFileBound) {
    std::filesystem::create_directory(dir.File("sub"));
    const std::string path = WriteDatabase(dir.File("sub/keys.dbf"), ThreeAddresses());
    TChildForm* form = Open(path);
    ASSERT_NE(form, nullptr);
    form->Model().Rows.pop_back();
    form->UpdateViews(true);
    form->SetModified();
    // Renaming the folder takes away the bound file's path, so writing fails.
    std::filesystem::rename(dir.File("sub"), dir.File("gone"));
    EXPECT_EQ(form->ActMenu_SaveExecute(), SaveOutcome::kFailed);
    EXPECT_EQ(host.report.Last().kind, kMessageError);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(Caption(*form).endsWith(QLatin1Char('*')));

    // Save As into a folder that is not there: still bound to the old file.
    host.fileAnswers = {dir.File("nowhere/keys.dbf")};
    // When the save fails, the binding stays and the edits stay marked.
    EXPECT_EQ(form->ActMenu_SaveAsExecute(), SaveOutcome::kFailed);
    EXPECT_EQ(form->FileName(), path);
    EXPECT_TRUE(form->Modified());
}

TEST_F(ChildFormTest, SaveAsOntoAFileAnotherWindowShowsIsRefused) {
    // One window shows shown.dbf. A second, new window then tries to save onto it through a
    // relative path.
    const std::string shown = WriteDatabase(dir.File("shown.dbf"), ThreeAddresses());
    ASSERT_NE(Open(shown), nullptr);
    TChildForm* other = CreateDatabaseWindow(host);
    other->Model().Rows = ThreeAddresses();
    other->UpdateViews(true);
    other->SetModified();
    host.fileAnswers = {"./shown.dbf"};
    EXPECT_EQ(other->ActMenu_SaveAsExecute(), SaveOutcome::kFailed);
    EXPECT_EQ(cp1251::ToUtf8(host.report.Last().text), "Этот файл открыт в другом окне!");
    EXPECT_TRUE(other->FileName().empty());
    EXPECT_TRUE(other->Modified());
}

// Each answer of the close question, on a modified window bound to a file
// and on a new one (whose "Сохранить" is Save As).
TEST_F(ChildFormTest, TheCloseQuestion) {
    // Each case gives the answer to the question, the Save As answers, and whether the window
    // should close and a 5-row file be written.
    struct Case {
        const char* what;
        bool bound;
        int answer;
        std::vector<std::string> files;  // what the Save As dialog answers
        bool closes;
        bool written;
        bool folderGone = false;  // the bound file's folder is renamed away before closing
    };
    const Case cases[] = {
        {"save", true, mrOk, {}, true, true},
        {"save that fails", true, mrOk, {}, false, false, true},
        {"save as", true, mrYes, {"copy.dbf"}, true, true},
        {"save as, dialog cancelled", true, mrYes, {""}, false, false},
        {"save as that fails", true, mrYes, {"gone/copy.dbf"}, false, false},
        {"no", true, mrNo, {}, true, false},
        {"cancel or Esc", true, mrCancel, {}, false, false},
        {"save of a new database asks for a name", false, mrOk, {"new.dbf"}, true, true},
        {"save of a new database, dialog cancelled", false, mrOk, {""}, false, false},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so files from earlier cases cannot count as written.
        TempDir folder;
        std::filesystem::create_directory(folder.File("sub"));
        const std::string path = WriteDatabase(folder.File("sub/keys.dbf"), ThreeAddresses());
        TChildForm* form = c.bound ? Open(path) : CreateDatabaseWindow(host);
        ASSERT_NE(form, nullptr) << c.what;
        // Five rows against the six on disk, so a written file is told from the original by its
        // row count.
        form->Model().Rows = ThreeAddresses();
        form->Model().Rows.pop_back();
        form->UpdateViews(true);
        form->SetModified();
        if (c.folderGone) std::filesystem::rename(folder.File("sub"), folder.File("gone"));
        const QString caption = Caption(*form);
        host.questionAnswers = {c.answer};
        host.fileAnswers.clear();
        // An empty answer stands for a cancelled dialog; every other answer is placed in the
        // case's folder.
        for (const std::string& file : c.files) host.fileAnswers.push_back(file.empty() ? "" : folder.File(file));
        const int asked = host.questionsAsked;
        form->ActMenu_Close->trigger();
        TestHost::Settle();
        EXPECT_EQ(host.questionsAsked, asked + 1) << c.what;
        // The question carries the part of the caption after its last slash. A new window's
        // caption has no slash and is taken whole.
        const std::string name = caption.mid(caption.lastIndexOf(QLatin1Char('/')) + 1).toStdString();
        EXPECT_EQ(cp1251::ToUtf8(host.lastQuestion), name) << c.what;
        EXPECT_EQ(Windows(host).empty(), c.closes) << c.what;
        // This is where a written file should be: the bound path when no dialog answers, otherwise
        // the first answer. A cancelled dialog points at "x", which is never written.
        const std::string written = c.files.empty() ? path : folder.File(c.files.front().empty() ? "x" : c.files[0]);
        const bool wrote = std::filesystem::exists(written) && Load(written).size() == 5;
        EXPECT_EQ(wrote, c.written) << c.what;
        // A window that stayed open keeps its edits marked. It is closed with No before the next
        // case.
        if (!c.closes) {
            EXPECT_TRUE(form->Modified()) << c.what;
            host.questionAnswers = {mrNo};
            form->close();
            TestHost::Settle();
        }
    }
    // A window without edits closes without a question.
    TChildForm* clean = Open(WriteDatabase(dir.File("clean.dbf"), ThreeAddresses()));
    // A window with no edits asks no question on closing.
    const int asked = host.questionsAsked;
    clean->close();
    TestHost::Settle();
    EXPECT_EQ(host.questionsAsked, asked);
    EXPECT_TRUE(Windows(host).empty());
}

TEST_F(ChildFormTest, ExportsTheMarkedAddressesForTheNotebook) {
    TChildForm* form = OpenThree();
    ASSERT_NE(form, nullptr);
    // Two rows are marked. The export then writes each marked address's default key: 03 for Мира
    // 12а, not its 04 key.
    form->Model().Rows[0].Marked = true;
    form->Model().Rows[3].Marked = true;
    form->UpdateViews(false);
    EXPECT_EQ(form->SL_CountSelected->Caption(), "2");
    ASSERT_TRUE(form->ActMenu_ExportToNBX4->isEnabled());
    EXPECT_TRUE(form->ActMenu_ExportToDevice->isEnabled());

    TempDir elsewhere;
    const std::string target = elsewhere.File("nbx.dbf");
    // The first dialog is answered empty, as if cancelled; the second answer writes target.
    host.fileAnswers = {"", target};
    host.onFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Экспорт базы в записную книжку NBX-4"));
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("DBF файл (*.dbf)")});
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        // The hook moves the working directory away on each dialog, and both triggers must put it
        // back.
        std::filesystem::current_path(elsewhere.Path());
    };
    form->ActMenu_ExportToNBX4->trigger();
    EXPECT_FALSE(std::filesystem::exists(target)) << "cancelled";
    EXPECT_EQ(std::filesystem::current_path().string(), dir.Path());
    form->ActMenu_ExportToNBX4->trigger();
    EXPECT_EQ(std::filesystem::current_path().string(), dir.Path());
    ASSERT_TRUE(std::filesystem::exists(target));
    const std::string bytes = ReadFileBytes(target);
    EXPECT_EQ(bytes.size(), 60194u);
    // Keys are stored in the file in the same spaced text form the grid shows.
    EXPECT_NE(bytes.find("01 00 00 00 00 00 00 01"), std::string::npos) << "Ленина's default key";
    EXPECT_NE(bytes.find("03 00 00 00 00 00 00 01"), std::string::npos) << "the default of the marked Мира 12а";
    EXPECT_EQ(bytes.find("04 00 00 00 00 00 00 01"), std::string::npos) << "not a key that is not the default";
    EXPECT_EQ(cp1251::ToUtf8(host.report.Last().text), "Запись прошла успешно!");
    EXPECT_FALSE(form->Modified()) << "the export changes nothing in the database";

    // An empty database has nothing to write and asks for no file.
    TChildForm* empty = CreateDatabaseWindow(host);
    const int dialogs = host.fileDialogsShown;
    // Execute is called directly: with no rows, it reports and opens no dialog.
    empty->ActMenu_ExportToNBX4Execute();
    EXPECT_EQ(cp1251::ToUtf8(host.report.Last().text), "Нет данных для записи!");
    EXPECT_EQ(host.fileDialogsShown, dialogs);
}

TEST_F(ChildFormTest, TheDeviceDialogServesTheWindow) {
    TChildForm* form = OpenThree();
    ASSERT_NE(form, nullptr);
    form->Model().Rows[2].Marked = true;  // Мира 12а
    form->UpdateViews(false);
    QString title;
    std::size_t entries = 0;
    // The hook captures the dialog's title and the entries handed to it. One marked row gives one
    // entry.
    host.onExportDlg = [&](TExportDlg& dialog) {
        title = dialog.windowTitle();
        entries = dialog.Entries().size();
    };
    form->ActMenu_ExportToDevice->trigger();
    EXPECT_EQ(title, QStringLiteral("Загрузка данных в прибор ORB-31"));
    EXPECT_EQ(entries, 1u);
    // The same dialog serves reading the memory, under another title.
    form->ActMenu_ReadMemoryDevice->trigger();
    EXPECT_EQ(title, QStringLiteral("Чтение памяти прибора ORB-31"));

    // Keys the dialog imported join the rows: ordered, one default, modified.
    form->Model().Rows.push_back(Row("Абрикосовая", "1", 0, 0, "0700000000000001"));
    form->RowsChanged();
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(LineText(*form->SG_Streets, 1), "0|Абрикосовая|1|-|-");
    // Its only row becomes the address's default.
    EXPECT_TRUE(form->Model().Rows.front().KeyDef);
    EXPECT_EQ(host.busyChildren, 0);
}

TEST_F(ChildFormTest, ActivationRestoresTheDesignedWidths) {
    TChildForm* form = OpenThree();
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Moves the frame and splitter away from their designed sizes. Activating another window and
    // then this one must restore them.
    frame->resize(1100, 650);
    form->SPL_Grids->setSizes({300, 700});
    CreateDatabaseWindow(host);
    host.area->setActiveSubWindow(frame);
    TestHost::Settle();
    EXPECT_EQ(frame->width(), 1027);
    EXPECT_EQ(form->PNL_Streets->width(), 537);
}

}  // namespace
