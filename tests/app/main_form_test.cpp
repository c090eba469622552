/*
 * Checks the main window built by MainFormTest. The checks cover its first start (configuration,
 * left-over manual, working folder, numeric locale, dock background) and the coloured status-line
 * messages with their clearing timer. They also cover the limit and numbering of database windows,
 * the Window menu and its arrange commands, and the order in which children are asked when the
 * program closes. Progress, busy cursor, menus, shortcuts, icons and a refused second copy are
 * checked as well. Most tests create the form with Make(), act through its actions or public
 * methods, and call Settle() after closing children so deferred deletions finish before counting.
 */
#include "main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <clocale>
#include <filesystem>
#include <memory>

#include "Cp1251.h"
#include "about_dialog.h"
#include "app_title.h"
#include "key_database.h"
#include "main_form_fixture.h"
#include "manual_file.h"
#include "program_icon.h"
#include "status_line.h"
#include "system_colors.h"
#include "temp_dir.h"

using namespace cp1251_literals;

namespace {

// The fixture made dir the current folder; moving to "/" before Make() shows the form moves itself
// back into the folder its configuration belongs to.
TEST_F(MainFormTest, FirstStartWritesTheConfigurationAndSetsTheWindowUp) {
    WriteFileBytes(dir.File(kManualFileName), "left over");
    // The left-over manual is read-only for its owner, and it must be removed at start all the
    // same.
    std::filesystem::permissions(dir.File(kManualFileName), std::filesystem::perms::owner_read);
    std::filesystem::current_path("/");
    // LC_NUMERIC is set to a UTF-8 locale first; the form must put it back to "C", and QLocale
    // must print 1234.5 with a point and no group separator.
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    auto form = Make();
    EXPECT_FALSE(form->Refused());
    EXPECT_TRUE(std::filesystem::exists(dir.File(kConfigFileName)));
    // The configuration written at first start gives a 5-second message interval.
    EXPECT_EQ(form->TMR_SystemMessTimer->interval(), 5000);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" ") + ProgramTitle());
    EXPECT_FALSE(std::filesystem::exists(dir.File(kManualFileName))) << "a left-over manual is removed at start";
    EXPECT_EQ(Cwd(), dir.Path()) << "the process works in the start folder";
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(QLocale().toString(1234.5), QStringLiteral("1234.5"));

    // The dock background is a vertical gradient: row 0 has the active caption colour and row 45,
    // the last of 46, the window colour.
    const QImage dock = form->DockBackground().toImage();
    EXPECT_EQ(dock.size(), QSize(46, 46));
    EXPECT_EQ(dock.pixelColor(20, 0), ClGradientActiveCaption());
    EXPECT_EQ(dock.pixelColor(20, 45), ClWindow());

    // A manual written during the run must also be removed when the form is destroyed.
    WriteFileBytes(dir.File(kManualFileName), "shown during the run");
    form.reset();
    EXPECT_FALSE(std::filesystem::exists(dir.File(kManualFileName))) << "and again at exit";
}

TEST_F(MainFormTest, MessageKindsGiveTheirColours) {
    auto form = Make();
    struct Case {
        int kind;
        const char* detail;
        QColor color;
        QString shown;
    };
    // Success gives lime, error red, and info gives button face, as does the unknown kind 7. The
    // text is the message and the detail, each preceded by two spaces, so an empty detail leaves "
    // Готово  ".
    const Case cases[] = {
        {kMessageSuccess, "база.dbf", ClLime(), QStringLiteral("  Готово  база.dbf")},
        {kMessageError, "", ClRed(), QStringLiteral("  Готово  ")},
        {kMessageInfo, "3", ClBtnFace(), QStringLiteral("  Готово  3")},
        {7, "", ClBtnFace(), QStringLiteral("  Готово  ")},
    };
    for (const Case& c : cases) {
        // Messages are passed in Cp1251, hence the _cp literal and FromUtf8.
        form->ShowSystemMessage("Готово"_cp, cp1251::FromUtf8(c.detail), c.kind);
        EXPECT_EQ(form->StatusBarMain->SimpleText(), c.shown) << c.kind;
        EXPECT_EQ(form->StatusBarMain->Color(), c.color) << c.kind;
        // The grab checks the colour actually painted, sampled in the middle of row 2, not only
        // the stored one.
        const QImage painted = form->StatusBarMain->grab().toImage();
        EXPECT_EQ(painted.pixelColor(painted.width() / 2, 2), c.color) << "as painted, kind " << c.kind;
    }
}

TEST_F(MainFormTest, ASecondMessageRestartsTheInterval) {
    auto form = Make();
    form->ShowSystemMessage("первое"_cp, "", kMessageInfo);
    // After 1 s of the 5 s interval, a second message must restart the timer: more than 4500 ms
    // remain, not about 4000.
    QTest::qWait(1000);
    form->ShowSystemMessage("второе"_cp, "", kMessageError);
    EXPECT_EQ(form->StatusBarMain->SimpleText(), QStringLiteral("  второе  "));
    ASSERT_TRUE(form->TMR_SystemMessTimer->isActive());
    EXPECT_GT(form->TMR_SystemMessTimer->remainingTime(), 4500) << "the full interval again, not what was left";
}

TEST_F(MainFormTest, AMessageIsClearedAfterTheInterval) {
    WriteInterval(1);
    auto form = Make();
    form->ShowSystemMessage("ушло"_cp, "", kMessageSuccess);
    // Polls for up to 100 × 100 ms, stopping as soon as the text is cleared.
    for (int i = 0; i < 100 && !form->StatusBarMain->SimpleText().isEmpty(); ++i) QTest::qWait(100);
    EXPECT_EQ(form->StatusBarMain->SimpleText(), QString());
    // Clearing also restores button face and leaves the timer stopped.
    EXPECT_EQ(form->StatusBarMain->Color(), ClBtnFace());
    EXPECT_FALSE(form->TMR_SystemMessTimer->isActive());
}

TEST_F(MainFormTest, IntervalZeroKeepsTheMessage) {
    // With an interval of 0 the timer is never started, so the message stays.
    WriteInterval(0);
    auto form = Make();
    form->ShowSystemMessage("навсегда"_cp, "", kMessageError);
    QTest::qWait(300);
    EXPECT_EQ(form->StatusBarMain->SimpleText(), QStringLiteral("  навсегда  "));
    EXPECT_EQ(form->StatusBarMain->Color(), ClRed());
    EXPECT_FALSE(form->TMR_SystemMessTimer->isActive());
}

TEST_F(MainFormTest, AtMostTwentyChildren) {
    auto form = Make();
    // Titles count from 1, and the 20th window still shows no limit message.
    for (int i = 1; i <= kMaxMdiChildren; ++i) ASSERT_TRUE(form->CreateDatabaseWindow()) << i;
    EXPECT_EQ(form->MdiChildren().front()->windowTitle(), QStringLiteral("Новая база 1"));
    EXPECT_EQ(form->MdiChildren().back()->windowTitle(), QStringLiteral("Новая база 20"));
    EXPECT_EQ(form->StatusBarMain->SimpleText(), QString());

    // The 21st window is refused with the red message.
    EXPECT_FALSE(form->CreateDatabaseWindow());
    EXPECT_EQ(form->StatusBarMain->SimpleText(),
              QStringLiteral("  Слишком много открытых окон! Закройте несколько и повторите операцию!  "));
    EXPECT_EQ(form->StatusBarMain->Color(), ClRed());
    // Calling the timer slot clears the message, so the red seen after the next open comes from
    // that call.
    form->TMR_SystemMessTimerTimer();
    EXPECT_FALSE(form->OpenDatabaseFile(dir.File("other.dbf")));
    EXPECT_EQ(form->StatusBarMain->Color(), ClRed());
    EXPECT_EQ(form->MdiChildCount(), kMaxMdiChildren);

    // A file already shown is still brought forward.
    form->MdiChildren()[4]->close();
    Settle();
    ASSERT_TRUE(form->OpenDatabaseFile(WriteDatabase(dir.File("shown.dbf"))));
    QMdiSubWindow* shown = form->MdiChildren().back();
    form->MdiArea()->setActiveSubWindow(form->MdiChildren().front());
    form->TMR_SystemMessTimerTimer();
    // Opening a file already shown returns false, with no new window and no message, but still
    // activates its window even at the limit.
    EXPECT_FALSE(form->OpenDatabaseFile(dir.File("shown.dbf")));
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), shown);
    EXPECT_EQ(form->StatusBarMain->SimpleText(), QString());
}

TEST_F(MainFormTest, NewNumbersByTheChildrenOpenNow) {
    auto form = Make();
    form->ActMenu_New->trigger();
    form->ActMenu_New->trigger();
    // Titles follow the children open now: after windows 1 and 2, closing 1 leaves one child, so
    // the next new window is again "Новая база 2".
    form->MdiChildren().front()->close();
    Settle();
    form->ActMenu_New->trigger();
    ASSERT_EQ(form->MdiChildCount(), 2);
    EXPECT_EQ(form->MdiChildren().back()->windowTitle(), QStringLiteral("Новая база 2"));

    // A child that closes itself, not through its frame, leaves no empty frame.
    form->MdiChildren().front()->widget()->close();
    Settle();
    Settle();
    EXPECT_EQ(form->MdiChildCount(), 1);
}

TEST_F(MainFormTest, OpenRestoresTheCurrentDirectory) {
    TempDir elsewhere;
    auto form = Make();
    const std::string start = Cwd();
    const std::string chosen = WriteDatabase(elsewhere.File("ключи.dbf"));
    // The chooser changes the current folder, as a browsing dialog may. Open must restore the
    // start folder both when a file is chosen and when it returns an empty string.
    chooser = [&] {
        std::filesystem::current_path(elsewhere.Path());  // as a dialog that browsed away may leave it
        return chosen;
    };
    form->ActMenu_Open->trigger();
    EXPECT_EQ(Cwd(), start);
    ASSERT_EQ(form->MdiChildCount(), 1);
    // An opened file's window is titled with its full path.
    EXPECT_EQ(form->MdiChildren().front()->windowTitle(), QString::fromStdString(chosen));

    chooser = [&] {
        std::filesystem::current_path(elsewhere.Path());
        return std::string();  // cancelled
    };
    form->ActMenu_Open->trigger();
    EXPECT_EQ(Cwd(), start);
    EXPECT_EQ(form->MdiChildCount(), 1);
}

// Pops the menu up so its items are those a user would see. It then collects the texts after a
// separator, where the window items are, and marks the checked, active one with " [x]".
QStringList WindowList(TMainForm& form) {
    form.MenuWindow->popup(QPoint(0, 0));
    QStringList captions;
    bool afterSeparator = false;
    for (QAction* item : form.MenuWindow->actions()) {
        if (item->isSeparator())
            afterSeparator = true;
        else if (afterSeparator)
            captions << item->text() + (item->isChecked() ? QStringLiteral(" [x]") : QString());
    }
    form.MenuWindow->hide();
    return captions;
}

TEST_F(MainFormTest, WindowMenuFollowsTheChildren) {
    auto form = Make();
    const QList<QAction*> commands = {form->WindowCascade1, form->WindowTileHorizontal1, form->WindowTileVertical1,
                                      form->WindowMinimizeAll1};
    // With no children all four arrange commands are disabled.
    for (QAction* command : commands) EXPECT_FALSE(command->isEnabled());
    EXPECT_TRUE(WindowList(*form).isEmpty());

    for (int i = 0; i < 3; ++i) form->CreateDatabaseWindow();
    for (QAction* command : commands) EXPECT_TRUE(command->isEnabled());
    // The last created window is the active one and so the checked one.
    EXPECT_EQ(WindowList(*form), (QStringList{QStringLiteral("Новая база 1"), QStringLiteral("Новая база 2"),
                                              QStringLiteral("Новая база 3 [x]")}));

    // Choosing an item activates its window.
    form->MenuWindow->popup(QPoint(0, 0));
    const QList<QAction*> items = form->MenuWindow->actions();
    // The three window items end the list, so size()-3 is the first window's item.
    items[items.size() - 3]->trigger();
    form->MenuWindow->hide();
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), form->MdiChildren().front());

    form->MdiChildren()[1]->close();
    Settle();
    // Closing the second window keeps the other titles; the first stays checked because it was
    // made active above.
    EXPECT_EQ(WindowList(*form), (QStringList{QStringLiteral("Новая база 1 [x]"), QStringLiteral("Новая база 3")}));

    form->MdiArea()->closeAllSubWindows();
    Settle();
    EXPECT_TRUE(WindowList(*form).isEmpty());
    for (QAction* command : commands) EXPECT_FALSE(command->isEnabled());
}

TEST_F(MainFormTest, WindowCommandsArrangeTheChildren) {
    auto form = Make();
    // Children without a minimum size: a database window is never narrower than its design.
    for (int i = 0; i < 2; ++i) form->AddMdiChild(new QWidget);
    const QRect area = form->MdiArea()->viewport()->rect();
    form->WindowTileHorizontal1->trigger();
    EXPECT_EQ(form->MdiChildren()[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    form->WindowTileVertical1->trigger();
    EXPECT_EQ(form->MdiChildren()[1]->geometry().left(), area.width() / 2);
    form->WindowMinimizeAll1->trigger();
    for (QMdiSubWindow* child : form->MdiChildren()) EXPECT_TRUE(child->isMinimized());
}

// A child that may or may not be closed, and counts the questions.
class AskedChild : public QWidget {
public:
    explicit AskedChild(bool agree) : agree_(agree) {}
    // Counts every close request and accepts or ignores it as agree_ says.
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        agree_ ? event->accept() : event->ignore();
    }
    bool agree_;
    int asked = 0;
};

TEST_F(MainFormTest, OneRefusingChildKeepsTheProgramRunning) {
    auto form = Make();
    auto* lower = new AskedChild(true);
    auto* upper = new AskedChild(false);
    form->AddMdiChild(lower);
    form->AddMdiChild(upper);
    // upper was added last and is asked first; its refusal stops the asking, so lower is never
    // asked and both stay.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->MdiChildCount(), 2);
    EXPECT_EQ(upper->asked, 1) << "the topmost child is asked first";
    EXPECT_EQ(lower->asked, 0) << "and its refusal ends the asking";

    upper->agree_ = true;
    // Once upper agrees, Quit asks both children and the main window closes.
    form->ActMenu_Quit->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(lower->asked, 1);
}

TEST_F(MainFormTest, ProgressAndBusyCursor) {
    auto form = Make();
    QProgressBar* bar = form->StatusBarMain->Progress();
    EXPECT_FALSE(bar->isVisible());
    // Starting progress shows the bar with maximum 3 and sets the wait cursor.
    form->BeginProgress(3);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 3);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Five steps on a maximum of 3 stop at 3.
    for (int i = 0; i < 5; ++i) form->StepProgress();
    EXPECT_EQ(bar->value(), 3);
    // A long loop moves the bar in visible steps, and all the way.
    form->BeginProgress(100000);
    // Stepped updates may lag the count, but after 1234 steps the bar must have moved and not
    // passed 1234.
    for (int i = 0; i < 1234; ++i) form->StepProgress();
    EXPECT_GT(bar->value(), 0);
    EXPECT_LE(bar->value(), 1234);
    // Another 100 000 steps bring the bar exactly to its maximum, not past it.
    for (int i = 0; i < 100000; ++i) form->StepProgress();
    EXPECT_EQ(bar->value(), 100000);
    form->ProcessMessages();
    // A second EndProgress still leaves the bar hidden and no override cursor.
    form->EndProgress();
    form->EndProgress();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // SetBusy nests: two trues need two falses before the cursor goes, and a third false leaves
    // none behind.
    form->SetBusy(true);
    form->SetBusy(true);
    form->SetBusy(false);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    form->SetBusy(false);
    form->SetBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    // Separators appear as "|" so the expected lists show where they sit.
    for (QAction* action : actions) texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

TEST_F(MainFormTest, MenusToolBarAndShortcuts) {
    auto form = Make();
    EXPECT_EQ(Texts(form->menuBar()->actions()),
              (QStringList{QStringLiteral("База"), QStringLiteral("Окно"), QStringLiteral("Помощь")}));
    EXPECT_EQ(Texts(form->MenuBase->actions()),
              (QStringList{QStringLiteral("Создать базу"), QStringLiteral("|"), QStringLiteral("Открыть базу..."),
                           QStringLiteral("|"), QStringLiteral("Выход!")}));
    // The shortcut's native text depends on the platform, so it is built here and appended after
    // the tab.
    const QString ctrlI = QKeySequence(Qt::CTRL | Qt::Key_I).toString(QKeySequence::NativeText);
    EXPECT_EQ(Texts(form->MenuHelp->actions()), (QStringList{QStringLiteral("Инструкция...\t") + ctrlI,
                                                             QStringLiteral("|"), QStringLiteral("О программе...")}));
    EXPECT_EQ(Texts(form->ToolBarMain->actions()),
              (QStringList{QStringLiteral("Создать базу"), QStringLiteral("Открыть базу..."), QStringLiteral("|"),
                           QStringLiteral("Инструкция к программе")}));
    EXPECT_EQ(form->ToolBarMain->windowTitle(), QStringLiteral("Панель Кнопок"));

    struct Case {
        QAction* action;
        QString hint;
        QKeySequence keys;
    };
    const Case cases[] = {
        {form->ActMenu_New, QStringLiteral("Создать базу"), QKeySequence(Qt::CTRL | Qt::Key_N)},
        {form->ActMenu_Open, QStringLiteral("Открыть базу"), QKeySequence(Qt::CTRL | Qt::Key_O)},
        {form->ActMenu_Help, QStringLiteral("Инструкция"), QKeySequence(Qt::CTRL | Qt::Key_I)},
        {form->ActMenu_About, QStringLiteral("О программе"), QKeySequence()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->toolTip(), c.hint);
        EXPECT_EQ(c.action->shortcut(), c.keys) << c.hint.toStdString();
        EXPECT_TRUE(c.action->isEnabled());
    }

    // The key click reaches the Ctrl+N shortcut only once the window is active.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form->MdiChildCount(), 1) << "Ctrl+N makes a new database";
}

TEST_F(MainFormTest, ARefusedCopyLeavesTheFilesOfTheCopyThatRuns) {
    // The copy that runs has extracted its manual and keeps its own configuration here.
    WriteFileBytes(dir.File(kManualFileName), "the manual being read");
    WriteFileBytes(dir.File(kConfigFileName), "[COM]\nCOM_port=2\n");
    TempDir elsewhere;
    std::filesystem::current_path(elsewhere.Path());
    int refusals = 0;
    {
        MainFormHooks hooks;
        // Returning false makes this copy behave as if another were already running.
        hooks.checkSingleInstance = [](const std::string&) { return false; };
        hooks.showRefusal = [&](QWidget*) { ++refusals; };
        // The refused form is destroyed at the end of this scope, so the checks after it also
        // cover its exit.
        TMainForm second(config, std::move(hooks));
        EXPECT_TRUE(second.Refused());
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(ReadFileBytes(dir.File(kManualFileName)), "the manual being read") << "not removed at start or exit";
    EXPECT_EQ(ReadFileBytes(dir.File(kConfigFileName)), "[COM]\nCOM_port=2\n");
    EXPECT_EQ(Cwd(), elsewhere.Path()) << "nor does it move into the start folder";
}

TEST_F(MainFormTest, WindowsShowTheProgramsIcon) {
    auto form = Make();
    form->CreateDatabaseWindow();
    // Icons are compared as 32-pixel images rendered from each.
    const QImage icon = ProgramIcon().pixmap(32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(form->windowIcon().pixmap(32).toImage(), icon);
    // The MDI frame of a database window carries the program's icon too.
    EXPECT_EQ(form->MdiChildren().front()->windowIcon().pixmap(32).toImage(), icon) << "an MDI child too";
    EXPECT_EQ(form->AboutDlg->windowIcon().pixmap(32).toImage(), icon);
}

}  // namespace
