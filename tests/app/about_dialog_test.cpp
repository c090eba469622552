// The about box from the Help menu: its three lines, Esc, and the web address
// handed to the desktop services when clicked (no browser is started here).
#include "about_dialog.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTimer>

#include "Cp1251.h"
#include "ShadowLabel.h"
#include "app_title.h"
#include "main_form_fixture.h"

namespace {

using AboutTest = MainFormTest;

// The about box is modal, so item->trigger() below does not return until it closes. This
// zero-delay timer therefore runs inside the box's own event loop: it reads the title and captions
// while the box is up, then presses Esc to end it.
TEST_F(AboutTest, OpensFromTheMenuAndEscClosesIt) {
    auto form = Make();
    ASSERT_NE(form->AboutDlg, nullptr);
    QString title, about, version, site;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        // If no modal TAboutDlg is active, nothing is recorded and shown stays false, so the check
        // after trigger fails rather than this callback crashing.
        auto* dialog = qobject_cast<TAboutDlg*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = dialog->isVisible();
        title = dialog->windowTitle();
        // The labels hold their captions in Cp1251, so each is converted to UTF-8 before it is
        // compared with the QString literals below.
        about = QString::fromStdString(cp1251::ToUtf8(dialog->SL_About->Caption()));
        version = QString::fromStdString(cp1251::ToUtf8(dialog->SL_Version->Caption()));
        site = QString::fromStdString(cp1251::ToUtf8(dialog->SL_Site->Caption()));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The menu item, as a user picks it.
    QAction* item = nullptr;
    // The item is looked up by its visible text, as a user finds it, so a changed caption makes
    // the ASSERT below fail.
    for (QAction* action : form->MenuHelp->actions())
        if (action->text() == QStringLiteral("О программе...")) item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();  // returns once the modal box is closed
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form->AboutDlg->isVisible());
    EXPECT_EQ(form->AboutDlg->result(), QDialog::Rejected);
    EXPECT_EQ(title, QStringLiteral("О программе"));
    EXPECT_EQ(about, ApplicationTitle());
    EXPECT_EQ(version, QStringLiteral("Версия ") + QStringLiteral(VESTORIN_VERSION));
    EXPECT_EQ(site, TAboutDlg::SiteAddress().toString());
    EXPECT_EQ(form->AboutDlg->size(), QSize(558, 198));
}

// openUrl is replaced by a recorder, so a click only pushes the address into opened and nothing is
// handed to the desktop.
TEST(AboutDialog, ClickingTheAddressAsksTheDesktopToOpenIt) {
    TAboutDlg dialog;
    std::vector<QUrl> opened;
    dialog.openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The version line is clicked first to show that clicks on other labels open nothing.
    QTest::mouseClick(dialog.SL_Version, Qt::LeftButton);
    EXPECT_TRUE(opened.empty()) << "only the address opens the page";
    QTest::mouseClick(dialog.SL_Site, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], TAboutDlg::SiteAddress());
    EXPECT_TRUE(opened[0].isValid());
    EXPECT_FALSE(opened[0].isRelative());
    EXPECT_EQ(dialog.SL_Site->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
