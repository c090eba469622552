#pragma once
// A main window for database windows under test: an MDI area, a status line
// that remembers its messages, the long-lived dialogs with hooks the test
// answers, and the count of busy children.

#include <QCoreApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "SerialPortList.h"
#include "config.h"
#include "recording_reporter.h"
#include "temp_dir.h"
#include "window_dialogs.h"
#include "window_host.h"

// Lets the event loop run where the program would (loading, ordering).
class PumpingReporter : public RecordingReporter {
public:
    void ProcessMessages() override {
        RecordingReporter::ProcessMessages();
        if (onProcess) onProcess();
        QCoreApplication::processEvents();
    }
    std::function<void()> onProcess;
};

class TestHost : public DatabaseWindowHost {
public:
    TestHost();
    ~TestHost() override;

    Reporter& StatusLine() override { return report; }
    bool MayOpenChild() override { return MdiChildCount() < maxChildren; }
    int MdiChildCount() const override { return static_cast<int>(area->subWindowList().size()); }
    QList<QWidget*> ChildForms() const override;
    QMdiSubWindow* AddMdiChild(QWidget* form) override;
    void BringForward(QWidget* form) override;
    const QPixmap& DockBackground() const override { return dock; }
    WindowDialogs& Dialogs() override { return dialogs; }
    void ChildBusyChanged(bool busy) override { busyChildren += busy ? 1 : -1; }

    // Runs deferred deletions and queued calls.
    static void Settle();

    TempDir folder;
    CfgClass config{folder.Path()};
    platform::SerialPortList ports{"", ""};
    QMainWindow window;
    QMdiArea* area;
    QPixmap dock;
    PumpingReporter report;
    WindowDialogs dialogs;
    int maxChildren = 20;
    int busyChildren = 0;

    // The answers the dialogs give, in turn; the dialog as shown is kept.
    std::deque<int> questionAnswers;
    std::string lastQuestion;
    int questionsAsked = 0;
    std::deque<std::string> fileAnswers;  // "" cancels
    std::function<void(QFileDialog&)> onFileDialog;
    int fileDialogsShown = 0;
    std::function<void(TExportDlg&)> onExportDlg;
    // Confirmations: the answers in turn (none left: No), the texts asked.
    std::deque<bool> confirmAnswers;
    std::vector<QString> confirmTexts;
    // The address dialog is shown, active and not modal, while this plays the
    // user; it returns the result the dialog was closed with (Cancel when left open).
    std::function<void(TAddStreetsDlg&)> onAddStreets;
    int addStreetsShown = 0;
};
