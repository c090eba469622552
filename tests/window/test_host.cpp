/*
 * Gives database windows a host for tests: a shown main window with an MDI area, a white dock
 * image and the shared window dialogs. Each dialog hook counts its use and answers from a queue
 * the test fills, with a default when the queue is empty. Children are deleted in the destructor
 * before the members they rely on.
 */
#include "test_host.h"

#include <QApplication>
#include <QTest>

#include "ShadowLabel.h"
#include "add_streets_dialog.h"
#include "control_types.h"
#include "question_dialog.h"

TestHost::TestHost() : area(new QMdiArea(&window)), dock(46, 46) {
    window.setCentralWidget(area);
    window.resize(1200, 800);
    dock.fill(Qt::white);
    window.show();
    CreateWindowDialogs(dialogs, &window, config, report, ports);
    dialogs.runQuestion = [this](TQuestionDlg& dialog) {
        ++questionsAsked;
        lastQuestion = dialog.SL_Question->Caption();
        if (questionAnswers.empty()) return 2;  // as Esc
        const int answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    };
    dialogs.runExportDlg = [this](TExportDlg& dialog) {
        if (onExportDlg) onExportDlg(dialog);
    };
    dialogs.confirm = [this](QWidget*, const QString& text) {
        confirmTexts.push_back(text);
        if (confirmAnswers.empty()) return false;
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    };
    dialogs.runAddStreets = [this](TAddStreetsDlg& dialog) {
        ++addStreetsShown;
        // The result is reset, so one left from an earlier showing cannot be returned.
        dialog.setResult(mrNone);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Only warns if the dialog never becomes active, so the test still runs and can fail on
        // its own checks.
        if (!QTest::qWaitForWindowActive(&dialog)) qWarning("the address dialog did not become active");
        if (onAddStreets) onAddStreets(dialog);
        // A dialog the test left open is closed with mrCancel, which is what gets returned.
        if (dialog.isVisible()) dialog.done(mrCancel);
        return dialog.result();
    };
    dialogs.runFileDialog = [this](QFileDialog& dialog) {
        ++fileDialogsShown;
        if (onFileDialog) onFileDialog(dialog);
        if (fileAnswers.empty()) return std::string();
        std::string answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    };
}

TestHost::~TestHost() {
    // Children go before the dialogs and the status line they use.
    for (QMdiSubWindow* child : area->subWindowList()) delete child;
}

QList<QWidget*> TestHost::ChildForms() const {
    QList<QWidget*> forms;
    // CreationOrder lists forms in the order they were opened, so tests can index them.
    for (QMdiSubWindow* child : area->subWindowList(QMdiArea::CreationOrder))
        if (child->widget()) forms.append(child->widget());
    return forms;
}

QMdiSubWindow* TestHost::AddMdiChild(QWidget* form) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so the sub-window closes after the form's destruction has finished rather than
    // during it.
    QObject::connect(form, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    form->show();
    area->setActiveSubWindow(sub);
    return sub;
}

void TestHost::BringForward(QWidget* form) {
    for (QMdiSubWindow* child : area->subWindowList()) {
        if (child->widget() != form) continue;
        // showNormal also restores a minimised or maximised child before it is activated.
        child->showNormal();
        area->setActiveSubWindow(child);
    }
}

void TestHost::Settle() {
    // Several rounds, because a deletion or queued call can post further events that the next
    // round handles.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
