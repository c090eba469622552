// Files reach the main window by the command line, by dropping and by Open;
// while one loads, the program takes nothing new and its closing waits.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "child_form.h"
#include "command_line.h"
#include "control_types.h"
#include "main_form_fixture.h"
#include "status_line.h"

namespace {

// Each case pairs an argument list with the files that must remain. A bare "--emulate-device"
// keeps the next word as a file. "--emulate-port 3" and "--trace bus.vcd" drop the word after the
// option, and "-x" is dropped. Everything after "--" is a file even if it starts with a dash.
TEST(CommandLine, FilesAreWhatTheOptionsLeave) {
    using Args = std::vector<std::string>;
    struct Case {
        Args args, files;
    };
    const Case cases[] = {
        {{"a.dbf", "b.dbf"}, {"a.dbf", "b.dbf"}},
        {{"--emulate-device", "a.dbf"}, {"a.dbf"}},
        {{"--emulate-device=image.bin", "--emulate-port", "3", "a.dbf"}, {"a.dbf"}},
        {{"--trace", "bus.vcd", "a.dbf", "--bus-trace=b.vcd"}, {"a.dbf"}},
        {{"--widget-gallery", "-x", "/tmp/a.dbf"}, {"/tmp/a.dbf"}},
        {{"a.dbf", "--", "-odd.dbf", "--trace"}, {"a.dbf", "-odd.dbf", "--trace"}},
        {{}, {}},
    };
    // Case has no name, so args.size() is streamed to tell a failing case apart.
    for (const Case& c : cases) EXPECT_EQ(DatabaseFileArguments(c.args), c.files) << c.args.size();

    // Upper-case extensions and leading folders still count, but a bare "dbf" with no stem or dot
    // is not a database name.
    EXPECT_TRUE(IsDatabaseFileName("ключи.dbf"));
    EXPECT_TRUE(IsDatabaseFileName("/x/KEYS.DBF"));
    EXPECT_FALSE(IsDatabaseFileName("keys.txt"));
    EXPECT_FALSE(IsDatabaseFileName("dbf"));
}

using FilesTest = MainFormTest;

// Keeps only the TChildForm children, in creation order, skipping any other form the MDI area
// holds.
std::vector<TChildForm*> DatabaseWindows(TMainForm& form) {
    std::vector<TChildForm*> windows;
    for (QWidget* widget : form.ChildForms())
        if (auto* window = qobject_cast<TChildForm*>(widget)) windows.push_back(window);
    return windows;
}

TEST_F(FilesTest, SeveralFilesOpenOneAfterTheOther) {
    auto form = Make();
    // b is passed as a relative name and a a second time as "./a.dbf". Both resolve inside dir,
    // the fixture's current folder, so only two windows may result.
    const std::string a = WriteDatabase(dir.File("a.dbf")), b = WriteDatabase(dir.File("b.dbf"));
    form->OpenDatabaseFiles({a, "b.dbf", "./a.dbf"});
    // Settle lets deferred deletions and queued updates run before the windows are counted.
    Settle();
    const auto windows = DatabaseWindows(*form);
    ASSERT_EQ(windows.size(), 2u) << "a file named twice opens once";
    EXPECT_EQ(windows[0]->FileName(), a);
    EXPECT_EQ(windows[1]->FileName(), b) << "a relative name is taken from the start folder";
    // Three rows is WriteDatabase's default count.
    EXPECT_EQ(windows[1]->Model().Rows.size(), 3u);
}

TEST_F(FilesTest, DroppedDatabaseFilesOpen) {
    auto form = Make();
    const std::string a = WriteDatabase(dir.File("a.dbf"));
    WriteFileBytes(dir.File("notes.txt"), "x");
    // Sends a drag-enter and sends the drop only if the enter was accepted. It returns false when
    // either is refused, then Settle runs the opening the drop queued.
    auto dropFiles = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(form.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(form.get(), &dropped);
        Settle();
        return dropped.isAccepted();
    };
    // A plain text file is refused at drag-enter.
    EXPECT_FALSE(dropFiles({QUrl::fromLocalFile(QString::fromStdString(dir.File("notes.txt")))}));
    // A list that mixes a local .dbf with a web address is refused as a whole, so no window opens.
    EXPECT_FALSE(dropFiles({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl(QStringLiteral("https://x/y.dbf"))}));
    EXPECT_TRUE(DatabaseWindows(*form).empty());
    EXPECT_TRUE(dropFiles({QUrl::fromLocalFile(QString::fromStdString(a))}));
    ASSERT_EQ(DatabaseWindows(*form).size(), 1u);
    EXPECT_EQ(DatabaseWindows(*form).front()->FileName(), a);
}

// Closing the program asks a modified window; a save that does not happen
// keeps the program running with the window open.
TEST_F(FilesTest, ClosingTheProgramKeepsUnsavedEdits) {
    auto form = Make();
    ASSERT_TRUE(form->CreateDatabaseWindow());
    TChildForm* window = DatabaseWindows(*form).front();
    window->Model().Rows.push_back(BaseRecord{});
    window->UpdateViews(true);
    // Rows were changed and the window marked modified, so closing the program must ask about it.
    window->SetModified();
    int asked = 0;
    // The first question is answered mrYes, which sends the untitled window to Save As; every
    // later question gets mrNo.
    form->Dialogs().runQuestion = [&](TQuestionDlg&) { return ++asked == 1 ? mrYes : mrNo; };
    // An empty path is how this file dialog reports that Save As was cancelled.
    form->Dialogs().runFileDialog = [](QFileDialog&) { return std::string(); };
    EXPECT_FALSE(form->close()) << "Save As was cancelled";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(DatabaseWindows(*form).size(), 1u);
    // The second close asks again, gets mrNo, and the program closes without saving.
    EXPECT_TRUE(form->close()) << "\"Нет\" lets it close";
}

TEST_F(FilesTest, ClosingTheProgramAfterAFailedSaveKeepsItRunning) {
    auto form = Make();
    std::filesystem::create_directory(dir.File("sub"));
    // The file is put in a subfolder so that renaming the folder below leaves its saved path
    // pointing nowhere.
    ASSERT_TRUE(form->OpenDatabaseFile(WriteDatabase(dir.File("sub/keys.dbf"))));
    TChildForm* window = DatabaseWindows(*form).front();
    window->Model().Rows.pop_back();
    window->UpdateViews(true);
    window->SetModified();
    std::filesystem::rename(dir.File("sub"), dir.File("gone"));
    // Each question takes the next answer: first mrOk, whose save cannot write, then mrNo on the
    // second close.
    std::vector<int> answers = {mrOk, mrNo};
    form->Dialogs().runQuestion = [&](TQuestionDlg&) {
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    EXPECT_FALSE(form->close()) << "\"Сохранить\" could not write the file";
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(DatabaseWindows(*form).size(), 1u);
    // A failed save must keep both the modified flag and the '*' that ends the title.
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(window->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_TRUE(form->close());
}

// The status line's progress bar moves while the records are read (and the
// default keys settled), and is gone once the window shows them.
TEST_F(FilesTest, ALargeFileShowsItsProgressWhileItLoads) {
    auto form = Make();
    // A 40 000-row file is large enough for the load to span several event servings.
    const std::string big = WriteDatabase(dir.File("big.dbf"), 40000);
    struct Sample {
        bool shown;
        int value, maximum;
    };
    std::vector<Sample> whileReading;
    QTimer sampler;
    sampler.setInterval(0);
    // With interval 0 the sampler fires each time events are served during the load. Samples are
    // kept only while a child reports busy, so they show what a user would see mid-load.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const QProgressBar* bar = form->StatusBarMain->Progress();
        if (form->ChildrenBusy()) whileReading.push_back({bar->isVisible(), bar->value(), bar->maximum()});
    });
    sampler.start();
    // The steps themselves, whether or not an event was served between them:
    // an optimised build reads 40 000 records between two servings.
    std::vector<Sample> steps;
    const QProgressBar* bar = form->StatusBarMain->Progress();
    // valueChanged records every step directly, including steps that fall between two sampler
    // ticks.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        steps.push_back({bar->isVisible(), value, bar->maximum()});
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(form->OpenDatabaseFile(big));
    // The elapsed time decides below whether the sampler count can be expected.
    const qint64 took = clock.elapsed();
    sampler.stop();
    // Events are served at most every 25 ms; an optimised build may read the
    // whole file in less.
    if (took > 100) {
        // Over 100 ms, with events served at most every 25 ms, at least two ticks must land inside
        // the load.
        EXPECT_GE(whileReading.size(), 2u) << "the program served its events while the file loaded";
    }
    for (const Sample& s : whileReading) {
        EXPECT_TRUE(s.shown);
        // The maximum is at least 20 000, half of the 40 000 rows.
        EXPECT_GE(s.maximum, 20000) << "at least the half that the calling thread reads";
        EXPECT_LE(s.value, s.maximum);
    }
    // At least one step must show the bar visible and strictly between 0 and its maximum.
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const Sample& s) {
        return s.shown && s.value > 0 && s.value < s.maximum;
    })) << "shown part of the way";
    // At most 1000 changes for 40 000 records, so the bar advances in steps rather than once per
    // record.
    EXPECT_LE(steps.size(), 1000u) << "stepped, not set at every record";
    EXPECT_FALSE(form->StatusBarMain->Progress()->isVisible());
    EXPECT_EQ(DatabaseWindows(*form).front()->Model().Rows.size(), 40000u);
}

// A large table is read by two threads and the user interface runs
// meanwhile: what the user does then must not reach the rows being read.
TEST_F(FilesTest, WhileAFileLoadsTheProgramWaits) {
    auto form = Make();
    const std::string big = WriteDatabase(dir.File("big.dbf"), 40000);
    bool busySeen = false, newRefused = false, saveIgnored = false, windowStayed = false, programStayed = false;
    // This runs while OpenDatabaseFile below is still loading, because the load serves events; by
    // then the loading window is already the last child.
    QTimer::singleShot(0, form.get(), [&] {
        TChildForm* loading = DatabaseWindows(*form).back();
        busySeen = form->ChildrenBusy() && loading->Busy();
        // New is refused while a child is busy: its action is disabled and no second window
        // appears.
        form->ActMenu_New->trigger();
        newRefused = !form->ActMenu_New->isEnabled() && DatabaseWindows(*form).size() == 1;
        // Save and Save As during the load must neither open a file dialog (fileDialogs stays 0)
        // nor change the file name.
        loading->ActMenu_Save->trigger();
        loading->ActMenu_SaveAs->trigger();
        saveIgnored = loading->FileName() == dir.File("big.dbf");
        // Both closes return false while busy, yet the test comment below shows they are put off
        // until the load ends, not dropped.
        windowStayed = !loading->close() && loading->isVisible();
        programStayed = !form->close() && form->isVisible();
    });
    int fileDialogs = 0;
    // Counts file dialogs, since any Save As that went through would show one.
    form->Dialogs().runFileDialog = [&](QFileDialog&) {
        ++fileDialogs;
        return std::string();
    };
    EXPECT_TRUE(form->OpenDatabaseFile(big));
    EXPECT_TRUE(busySeen);
    EXPECT_TRUE(newRefused);
    EXPECT_TRUE(saveIgnored);
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_TRUE(windowStayed);
    EXPECT_TRUE(programStayed);
    // The rows were all read and shown before the window went.
    ASSERT_EQ(DatabaseWindows(*form).size(), 1u);
    EXPECT_EQ(DatabaseWindows(*form).front()->Model().Rows.size(), 40000u);
    EXPECT_TRUE(form->ActMenu_New->isEnabled());
    // Then the closings that waited run: the window's and the program's.
    for (int i = 0; i < 20 && form->isVisible(); ++i) Settle();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(DatabaseWindows(*form).empty());
}

}  // namespace
