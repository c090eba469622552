// The manual viewer inside the main window: one viewer at a time, the limit
// of children, the manual file written once and shown from the start folder,
// the warning page for a folder that takes no file, the keys that reach the
// main window, finding, printing and going from page to page.
#include "manual_form.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTest>

#include "main_form_fixture.h"
#include "manual_file.h"
#include "manual_find_bar.h"
#include "mhtml_browser.h"
#include "pdf_text.h"
#include "status_line.h"
#include "system_colors.h"

namespace {

using ManualTest = MainFormTest;

// Keeps the children in the order ChildForms returns them and skips every child that is not a
// TManualForm, such as the database windows.
std::vector<TManualForm*> Viewers(const TMainForm& form) {
    std::vector<TManualForm*> viewers;
    for (QWidget* widget : form.ChildForms())
        if (auto* viewer = qobject_cast<TManualForm*>(widget)) viewers.push_back(viewer);
    return viewers;
}

// Fires the Help action and returns the last viewer in child order, or nullptr when the action
// made none, as happens when the child limit refuses it.
TManualForm* OpenManual(TMainForm& form) {
    form.ActMenu_Help->trigger();
    const auto viewers = Viewers(form);
    return viewers.empty() ? nullptr : viewers.back();
}

// Tests match on the browser's plain text rather than its HTML, so markup and charset handling
// stay out of the comparisons.
QString PageText(const TManualForm& viewer) {
    return viewer.WEB_InfoMht->toPlainText();
}

// Two pages and a picture, the second page reached by a link of the first.
std::string TwoPageArchive() {
    // Three parts split by the boundary "b". The UTF-8 page carries a relative link to
    // two.html#end, an external link and a cid: picture. The windows-1251 page is
    // quoted-printable, so "=3D" in it is an escaped "=". The base64 PNG is the picture that the
    // 2×2 size check expects.
    return "Content-Type: multipart/related; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/html; charset=utf-8\r\nContent-Location: http://m.test/one.html\r\n\r\n"
           "<p>Первая страница</p><p><a href=\"two.html#end\">дальше</a></p>"
           "<p><a href=\"http://elsewhere.test/\">наружу</a></p><img src=\"cid:pic@m\">\r\n"
           "--b\r\nContent-Type: text/html; charset=windows-1251\r\nContent-Location: http://m.test/two.html\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
           "<p>=C2=F2=EE=F0=E0=FF =F1=F2=F0=E0=ED=E8=F6=E0</p><p><a name=3D\"end\">end</a></p>\r\n"
           "--b\r\nContent-Type: image/png\r\nContent-ID: <pic@m>\r\nContent-Transfer-Encoding: base64\r\n\r\n"
           "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==\r\n"
           "--b--\r\n";
}

// A fresh start folder has no manual file, so opening the viewer writes the built-in document
// there. The viewer then shows it with no warning, no context menu, and the active frame at
// kManualActiveWidth.
TEST_F(ManualTest, TheManualIsWrittenOnceAndShownFromTheStartFolder) {
    auto form = Make();
    TManualForm* viewer = OpenManual(*form);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Инструкция"));
    EXPECT_FALSE(viewer->WarningShown());
    const std::string path = dir.File(kManualFileName);
    // The file on disk must match the form's built-in document byte for byte, so nothing is added
    // or re-encoded while writing.
    EXPECT_EQ(ReadFileBytes(path), form->Manual().document.toStdString()) << "the built-in archive, unchanged";
    EXPECT_FALSE(form->Manual().document.isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 0222 masks the owner, group and other write bits, so the written manual must have none of
    // them set.
    EXPECT_EQ(st.st_mode & 0222, 0u) << "read-only";
    EXPECT_TRUE(viewer->WEB_InfoMht->HasArchive());
    EXPECT_TRUE(PageText(*viewer).contains(QStringLiteral("ORB-31"))) << PageText(*viewer).left(200).toStdString();
    EXPECT_EQ(viewer->WEB_InfoMht->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(form->MdiArea()->activeSubWindow()->widget(), viewer);
    EXPECT_EQ(form->MdiArea()->activeSubWindow()->width(), kManualActiveWidth);
}

// A second Help must not add a viewer. It reactivates the existing frame even when another child
// is active, and shows it normal, neither minimized nor maximized.
TEST_F(ManualTest, OpeningItTwiceBringsTheOneViewerForward) {
    auto form = Make();
    TManualForm* viewer = OpenManual(*form);
    ASSERT_NE(viewer, nullptr);
    QMdiSubWindow* frame = form->MdiArea()->activeSubWindow();
    // Minimizing the frame and then opening a database window leaves the viewer both hidden and
    // inactive, the hardest state for the second Help to undo.
    frame->showMinimized();
    form->CreateDatabaseWindow();
    ASSERT_NE(form->MdiArea()->activeSubWindow(), frame);

    form->ActMenu_Help->trigger();
    EXPECT_EQ(Viewers(*form).size(), 1u);
    EXPECT_EQ(form->MdiChildCount(), 2);
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), frame);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_FALSE(frame->isMaximized());
}

// The viewer counts as an MDI child. With kMaxMdiChildren − 1 database windows it still fits, but
// with kMaxMdiChildren database windows it is refused with a red status message, and no manual
// file is written.
TEST_F(ManualTest, TwentyChildrenRefuseItNineteenAllowIt) {
    auto form = Make();
    // The loop runs from 1 to kMaxMdiChildren − 1. With a limit of 20 that makes 19 database
    // windows, so the viewer becomes child 20.
    for (int i = 1; i < kMaxMdiChildren; ++i) ASSERT_TRUE(form->CreateDatabaseWindow());
    TManualForm* viewer = OpenManual(*form);
    ASSERT_NE(viewer, nullptr) << "the twentieth child";
    // An accepted viewer leaves the status line empty.
    EXPECT_EQ(form->StatusBarMain->SimpleText(), QString());

    viewer->ActMenu_Close->trigger();
    // Viewers is checked only after Settle, so the close is expected to have finished by then.
    Settle();
    ASSERT_TRUE(Viewers(*form).empty());
    // Removing the written manual lets the last check prove that the refused Help wrote nothing.
    std::filesystem::remove(dir.File(kManualFileName));
    // Back to kMaxMdiChildren children, all of them database windows, so Help is now one over the
    // limit.
    ASSERT_TRUE(form->CreateDatabaseWindow());
    form->ActMenu_Help->trigger();
    EXPECT_TRUE(Viewers(*form).empty());
    EXPECT_EQ(form->StatusBarMain->SimpleText(),
              QStringLiteral("  Слишком много открытых окон! Закройте несколько и повторите операцию!  "));
    EXPECT_EQ(form->StatusBarMain->Color(), ClRed());
    EXPECT_FALSE(std::filesystem::exists(dir.File(kManualFileName))) << "nothing written for a refused viewer";
}

// Each case shows a manual file that exists when the viewer opens. The file is neither rewritten
// nor replaced by the built-in one, and no warning appears. The viewer shows it as it is: an
// archive, a plain HTML page, an unreadable-file message for a broken archive, or an empty page
// for an empty file.
TEST_F(ManualTest, AnExistingManualFileIsShownUnchanged) {
    struct Case {
        const char* what;
        std::string bytes;
        QString shown;
    };
    const Case cases[] = {
        {"another archive", TwoPageArchive(), QStringLiteral("Первая страница")},
        {"a page saved plainly", "<html><body><p>Своя инструкция</p></body></html>", QStringLiteral("Своя инструкция")},
        {"a broken archive", "Content-Type: multipart/related\r\n\r\n", QStringLiteral("Файл инструкции не читается")},
        {"an empty file", "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(dir.File(kManualFileName), c.bytes);
        ::chmod(dir.File(kManualFileName).c_str(), 0644);
        auto form = Make();
        // Starting the form deletes a manual file left from an earlier run, so the file is written
        // again below to test the viewer's own reading.
        EXPECT_FALSE(std::filesystem::exists(dir.File(kManualFileName))) << "a left-over manual goes at start";
        // Written after the start and before opening, so the viewer finds a file it did not write
        // itself.
        WriteFileBytes(dir.File(kManualFileName), c.bytes);
        TManualForm* viewer = OpenManual(*form);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(ReadFileBytes(dir.File(kManualFileName)), c.bytes) << "not rewritten";
        EXPECT_FALSE(viewer->WarningShown());
        // An empty file gives a page whose text is blank once whitespace is trimmed.
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(PageText(*viewer).trimmed().isEmpty()) << PageText(*viewer).toStdString();
        } else {
            EXPECT_TRUE(PageText(*viewer).contains(c.shown)) << PageText(*viewer).toStdString();
        }
    }
}

// The configured start folder is a plain file, so no manual can be written there. The first viewer
// shows the warning page with Home disabled. The form's warningPageLoaded flag then keeps any
// later viewer in the same run from loading that page again.
TEST_F(ManualTest, AFolderThatTakesNoFileShowsTheWarningOnceThenNothing) {
    // A start "folder" that is a plain file takes no file, even for root.
    WriteFileBytes(dir.File("plain"), "");
    // A CfgClass whose folder is the plain file, built here instead of through Make.
    CfgClass readOnly(dir.File("plain"));
    MainFormHooks hooks;
    // Replaces the single-instance check with one that answers true for any name.
    hooks.checkSingleInstance = [](const std::string&) { return true; };
    TMainForm form(readOnly, std::move(hooks));
    form.show();

    TManualForm* first = OpenManual(form);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->WarningShown());
    EXPECT_TRUE(form.Manual().warningPageLoaded);
    EXPECT_FALSE(first->WEB_InfoMht->HasArchive());
    EXPECT_TRUE(PageText(*first).startsWith(QStringLiteral("Внимание!")));
    EXPECT_TRUE(PageText(*first).contains(QStringLiteral("Скопируйте программу в папку C:\\Vestorin\\")));
    EXPECT_FALSE(first->ActMenu_Home->isEnabled());
    // Calls the handler itself, not the disabled action, so the test shows Home does nothing even
    // when the handler is reached.
    first->ActMenu_HomeExecute();
    EXPECT_TRUE(PageText(*first).startsWith(QStringLiteral("Внимание!"))) << "Home does nothing";

    first->ActMenu_Close->trigger();
    Settle();
    TManualForm* second = OpenManual(form);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->WarningShown());
    // A new viewer object that is still in warning mode, but with an empty page, because the form
    // records that the warning was already loaded.
    EXPECT_TRUE(PageText(*second).isEmpty()) << "the warning page is loaded once per run";
    second->ActMenu_HomeExecute();
    EXPECT_TRUE(PageText(*second).isEmpty());
}

// Pins the warning page to 281 bytes with no CR, LF or tab, starting with a red h1. rfind with
// position 0 searches only at the start, so a result of 0 means the page begins with that prefix.
TEST(ManualWarningPage, IsOneLineOfTwoHundredEightyOneBytes) {
    const std::string& page = ManualWarningPage();
    EXPECT_EQ(page.size(), 281u);
    EXPECT_EQ(page.find_first_of("\r\n\t"), std::string::npos);
    EXPECT_EQ(page.rfind("<html><h1 style=\"color: Red;\">", 0), 0u);
}

TEST_F(ManualTest, MainWindowKeysWorkWhileThePageHasTheFocus) {
    int chosen = 0;
    // The chooser counts its calls and returns an empty name.
    chooser = [&] {
        ++chosen;
        return std::string();
    };
    auto form = Make();
    form->activateWindow();
    // Keys go to the main window's handle, so the window has to be active before any key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TManualForm* viewer = OpenManual(*form);
    ASSERT_NE(viewer, nullptr);
    viewer->WEB_InfoMht->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), viewer->WEB_InfoMht);

    QTest::keyClick(form->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form->MdiChildCount(), 2) << "Ctrl+N makes a new database window";

    // The browser is focused again, since the new database window may have taken the focus.
    viewer->WEB_InfoMht->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(chosen, 1) << "Ctrl+O asks for a file";

    QTest::keyClick(form->windowHandle(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(form->MdiArea()->activeSubWindow()->widget(), viewer) << "Ctrl+I brings the viewer back";
    EXPECT_EQ(form->MdiChildCount(), 2);
}

// Ctrl+F opens the find bar and focuses its edit. Typing searches as the text changes. Enter and
// Shift+Enter move to the next and previous match, and text that is not found shows LB_NotFound
// without moving the cursor. Escape hides the bar and gives the focus back to the page.
TEST_F(ManualTest, FindFindsAWordOfTheManual) {
    auto form = Make();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TManualForm* viewer = OpenManual(*form);
    ASSERT_NE(viewer, nullptr);
    viewer->WEB_InfoMht->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(viewer->PNL_Find->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), viewer->PNL_Find->ED_Find);

    QTest::keyClicks(viewer->PNL_Find->ED_Find, QStringLiteral("NBX-4"));
    // No Enter is pressed here, so the match comes from typing alone.
    EXPECT_EQ(viewer->WEB_InfoMht->textCursor().selectedText(), QStringLiteral("NBX-4"));
    EXPECT_FALSE(viewer->PNL_Find->LB_NotFound->isVisible());
    const int first = viewer->WEB_InfoMht->textCursor().selectionStart();
    QTest::keyClick(viewer->PNL_Find->ED_Find, Qt::Key_Return);
    const int second = viewer->WEB_InfoMht->textCursor().selectionStart();
    // A later start means the built-in manual holds "NBX-4" at least twice.
    EXPECT_GT(second, first) << "Enter finds the next";
    QTest::keyClick(viewer->PNL_Find->ED_Find, Qt::Key_Return, Qt::ShiftModifier);
    // Shift+Enter steps back to exactly the first match.
    EXPECT_EQ(viewer->WEB_InfoMht->textCursor().selectionStart(), first) << "Shift+Enter the one before";

    viewer->PNL_Find->ED_Find->clear();
    QTest::keyClicks(viewer->PNL_Find->ED_Find, QStringLiteral("qqzzqq"));
    EXPECT_TRUE(viewer->PNL_Find->LB_NotFound->isVisible());
    // A text that is nowhere leaves the page where it was.
    viewer->PNL_Find->ED_Find->clear();
    QTest::keyClicks(viewer->PNL_Find->ED_Find, QStringLiteral("NBX-4"));
    ASSERT_FALSE(viewer->PNL_Find->LB_NotFound->isVisible());
    const int at = viewer->WEB_InfoMht->textCursor().selectionStart();
    // A match past position 0 keeps the unchanged-position check below from passing just because
    // the cursor sits at the page start.
    ASSERT_GT(at, 0);
    QTest::keyClicks(viewer->PNL_Find->ED_Find, QStringLiteral("q"));
    EXPECT_TRUE(viewer->PNL_Find->LB_NotFound->isVisible());
    // After the failed search, the cursor is still where the last match began.
    EXPECT_EQ(viewer->WEB_InfoMht->textCursor().position(), at);
    QTest::keyClick(viewer->PNL_Find->ED_Find, Qt::Key_Escape);
    EXPECT_FALSE(viewer->PNL_Find->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), viewer->WEB_InfoMht);
}

// The askPrinter hook stands in for the print dialog. It aims the printer at a PDF file and
// returns the answer chosen by the test. A false answer must leave no file, and a true one must
// print the manual, which is checked through its text "ORB-31". Both Ctrl+P and the Print action
// must reach the hook.
TEST_F(ManualTest, PrintGoesThroughThePrintDialog) {
    TempDir out;
    const QString pdf = QString::fromStdString(out.File("manual.pdf"));
    bool answer = false;
    int asked = 0;
    auto form = Make();
    // Set before the viewer opens. The hook captures answer by reference, so changing it later
    // changes the hook's reply.
    form->Manual().askPrinter = [&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return answer;
    };
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TManualForm* viewer = OpenManual(*form);
    ASSERT_NE(viewer, nullptr);
    viewer->WEB_InfoMht->setFocus();

    QTest::keyClick(form->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(pdf)) << "cancelled";

    answer = true;
    viewer->ActMenu_Print->trigger();
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("ORB-31")));
}

// Written after Make, whose start removes the old file, so the viewer opens this two-page archive
// instead of the built-in one.
TEST_F(ManualTest, LinksBackForwardAndHome) {
    auto form = Make();
    WriteFileBytes(dir.File(kManualFileName), TwoPageArchive());
    std::vector<QUrl> opened;
    TManualForm* viewer = OpenManual(*form);
    ASSERT_NE(viewer, nullptr);
    MhtmlBrowser* page = viewer->WEB_InfoMht;
    // External links are collected in a list instead of opening a real browser.
    page->openExternal = [&](const QUrl& url) { opened.push_back(url); };
    ASSERT_TRUE(PageText(*viewer).contains(QStringLiteral("Первая страница")));
    EXPECT_FALSE(viewer->ActMenu_Back->isEnabled());
    const QByteArray picture =
        page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("cid:pic@m"))).toByteArray();
    EXPECT_EQ(QImage::fromData(picture).size(), QSize(2, 2)) << "the picture comes from the archive";
    // A file: URL must yield no data, so resources come only from archive parts.
    EXPECT_TRUE(page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname")))
                    .toByteArray()
                    .isEmpty())
        << "nothing outside the archive";

    // The first link, by the keyboard as a user without a mouse follows it.
    page->setFocus();
    // Tab moves to the first link and Return follows it, just as a click would.
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_TRUE(PageText(*viewer).contains(QStringLiteral("Вторая страница"))) << "the CP1251 page by its charset";
    EXPECT_EQ(page->source(), QUrl(QStringLiteral("http://m.test/two.html#end")));
    EXPECT_TRUE(viewer->ActMenu_Back->isEnabled());

    viewer->ActMenu_Back->trigger();
    EXPECT_TRUE(PageText(*viewer).contains(QStringLiteral("Первая страница")));
    EXPECT_TRUE(viewer->ActMenu_Forward->isEnabled());
    viewer->ActMenu_Forward->trigger();
    EXPECT_TRUE(PageText(*viewer).contains(QStringLiteral("Вторая страница")));
    // Home returns to the archive's first page, not to the page visited before.
    viewer->ActMenu_Home->trigger();
    EXPECT_TRUE(PageText(*viewer).contains(QStringLiteral("Первая страница")));

    // The link that leaves the archive goes to the user's browser.
    page->setFocus();
    // Home left the first page showing, so two Tabs pass the relative link and reach the external
    // one.
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://elsewhere.test/")));
    // Following the external link hands it to openExternal and leaves the shown page unchanged.
    EXPECT_TRUE(PageText(*viewer).contains(QStringLiteral("Первая страница")));
}

// A viewer resized while inactive gets kManualActiveWidth back when it is activated, while its
// height stays as set. Its frame carries the program's icon.
TEST_F(ManualTest, ARestoredViewerTakesItsWidthWhenActivated) {
    auto form = Make();
    TManualForm* viewer = OpenManual(*form);
    ASSERT_NE(viewer, nullptr);
    QMdiSubWindow* frame = form->MdiArea()->activeSubWindow();
    form->CreateDatabaseWindow();
    frame->resize(600, 400);
    // Only the activation should change the width set by the resize just before it.
    form->MdiArea()->setActiveSubWindow(frame);
    EXPECT_EQ(frame->width(), kManualActiveWidth);
    EXPECT_EQ(frame->height(), 400);
    EXPECT_FALSE(frame->windowIcon().isNull()) << "the program's icon, not the toolkit's";
}

}  // namespace

namespace {

// Two parts under one address: the first is the one shown, as the archive
// reader finds it.
TEST(MhtmlBrowserTest, TheFirstPartOfAnAddressCounts) {
    TempDir dir;
    const std::string path = dir.File("twice.mht");
    WriteFileBytes(path,
                   "Content-Type: multipart/related; boundary=\"b\"\r\n\r\n"
                   "--b\r\nContent-Type: text/html\r\nContent-Location: http://m.test/one.html\r\n\r\n<p>page</p>\r\n"
                   "--b\r\nContent-Type: text/css\r\nContent-Location: http://m.test/s.css\r\n\r\nfirst\r\n"
                   "--b\r\nContent-Type: text/css\r\nContent-Location: http://m.test/s.css\r\n\r\nsecond\r\n"
                   "--b--\r\n");
    MhtmlBrowser page;
    page.OpenFile(path);
    ASSERT_TRUE(page.HasArchive());
    const QVariant sheet = page.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("s.css")));
    // startsWith rather than equality, since the part's body may keep trailing bytes from before
    // the boundary.
    EXPECT_TRUE(sheet.toString().startsWith(QStringLiteral("first"))) << sheet.toString().toStdString();
}

}  // namespace
