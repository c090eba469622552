#pragma once
// TManualForm: the manual viewer, an MDI child of the main window. The
// manual travels inside the program as one web archive; it is written out
// as the manual file in the start folder and shown from there. A start
// folder that takes no file gets a warning page instead, once per run.

#include <QByteArray>
#include <QWidget>
#include <functional>
#include <string>

class DatabaseWindowHost;
class ManualFindBar;
class MhtmlBrowser;
class QAction;
class QMdiSubWindow;
class QPixmap;
class QPrinter;
class QToolBar;

// What the viewers of one run share, held by the main window.
struct ManualSession {
    // The warning page has been shown once this run; later viewers stay empty.
    bool warningPageLoaded = false;
    // The archive written out as the manual file; the one built into the program by default.
    QByteArray document;
    // Runs the system print dialog; true when the user chose to print.
    std::function<bool(QPrinter& printer, QWidget* parent)> askPrinter;
};

// Fills in what is left empty with the real thing.
void PrepareManualSession(ManualSession& session);

inline constexpr int kManualActiveWidth = 1027;

class TManualForm : public QWidget {
    Q_OBJECT
public:
    TManualForm(std::string manualPath, ManualSession& session, const QPixmap& dockBackground,
                QWidget* parent = nullptr);

    // Makes sure the manual file exists; when it cannot be written, the
    // warning page (the first time in a run) or nothing, and the flag.
    void WriteManualFile();
    bool WarningShown() const { return warningShown_; }
    // Shows the manual file from its start (Home); nothing after a warning.
    void NavigateToManual();

    // Sizes the MDI frame the viewer was put into and follows its activation.
    void AttachFrame(QMdiSubWindow* frame);
    // On activation a restored viewer takes its designed width.
    void FormActivate();

    void ActMenu_BackExecute();
    void ActMenu_ForwardExecute();
    void ActMenu_HomeExecute();
    void ActMenu_FindExecute();
    void ActMenu_PrintExecute();
    void ActMenu_CloseExecute();

    // Controls of the form.
    QToolBar* TBToolbar = nullptr;
    ManualFindBar* PNL_Find = nullptr;
    MhtmlBrowser* WEB_InfoMht = nullptr;
    QAction* ActMenu_Back = nullptr;
    QAction* ActMenu_Forward = nullptr;
    QAction* ActMenu_Home = nullptr;
    QAction* ActMenu_Find = nullptr;
    QAction* ActMenu_Print = nullptr;
    QAction* ActMenu_Close = nullptr;

private:
    void CreateActions();

    std::string manualPath_;
    ManualSession& session_;
    bool warningShown_ = false;
};

// The help command: brings an open viewer forward (restored), or makes one
// when the MDI area has room for it (the red message otherwise). True when
// a new viewer was made.
bool ShowManual(DatabaseWindowHost& host, const std::string& manualPath, ManualSession& session);
