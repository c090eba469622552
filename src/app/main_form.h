#pragma once
// The program's frame window: an MDI area for the database windows and the
// manual, the menu bar, the tool bar and the status line through which every
// part of the program reports (it is the program's Reporter).

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <string>
#include <vector>

#include "config.h"
#include "manual_form.h"
#include "message_pump.h"
#include "reporter.h"
#include "window_dialogs.h"
#include "window_host.h"

class QAction;
class QActionGroup;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class TAboutDlg;
class TMainForm;
class TStatusLine;

// What the main window asks of the world around it; tests put their own in.
struct MainFormHooks {
    // False when another copy of the program runs.
    std::function<bool(const std::string& name)> checkSingleInstance;
    // Tells the second copy it may not run (a modal box by default).
    std::function<void(QWidget* parent)> showRefusal;
    // The Open dialog: the chosen file (native path), or "" when cancelled.
    std::function<std::string(TMainForm& form)> chooseDatabaseFile;
};

inline constexpr int kMaxMdiChildren = 20;

class TMainForm : public QMainWindow, public Reporter, public DatabaseWindowHost {
    Q_OBJECT
public:
    // Creation runs the start-up steps: number format, single-instance
    // check, removal of a left-over manual, configuration, caption, current
    // directory. The configuration outlives the window.
    explicit TMainForm(CfgClass& config, MainFormHooks hooks = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    // A second copy: the program is to end before its message loop.
    bool Refused() const { return refused_; }

    // Reporter: the status line, its progress bar, the hourglass, repainting.
    void ShowSystemMessage(const std::string& text, const std::string& detail, int kind) override;
    void BeginProgress(int maximum) override;
    void StepProgress() override;
    void EndProgress() override;
    void SetBusy(bool busy) override;
    void ProcessMessages() override;

    // New and Open: a database window (CreateDatabaseWindow and
    // OpenDatabaseFile of the window layer).
    bool CreateDatabaseWindow();
    bool OpenDatabaseFile(const std::string& path);
    // Files named on the command line or dropped on the window, each as Open
    // does, one after the other.
    void OpenDatabaseFiles(const std::vector<std::string>& paths);

    // DatabaseWindowHost.
    Reporter& StatusLine() override { return *this; }
    // False, with the red message, when kMaxMdiChildren are open already.
    bool MayOpenChild() override;
    int MdiChildCount() const override;
    QList<QWidget*> ChildForms() const override;
    // Puts a window into the MDI area, shown and active; it is freed when closed.
    QMdiSubWindow* AddMdiChild(QWidget* form) override;
    void BringForward(QWidget* form) override;
    // The 46 × 46 background of the tool bar docks of the child windows.
    const QPixmap& DockBackground() const override { return dockBackground_; }
    WindowDialogs& Dialogs() override { return dialogs_; }
    void ChildBusyChanged(bool busy) override;
    // A child is busy: New, Open and drops wait, and closing is put off.
    bool ChildrenBusy() const { return busyChildren_ > 0; }

    QList<QMdiSubWindow*> MdiChildren() const;
    QMdiArea* MdiArea() const { return mdiArea_; }

    CfgClass& Config() { return config_; }

    void ActMenu_NewExecute();
    void ActMenu_OpenExecute();
    void ActMenu_QuitExecute();
    void ActMenu_HelpExecute();
    void ActMenu_AboutExecute();
    void TMR_SystemMessTimerTimer();

    // What the manual viewers of this run share.
    ManualSession& Manual() { return manual_; }

    // Controls of the form.
    QAction* ActMenu_New = nullptr;
    QAction* ActMenu_Open = nullptr;
    QAction* ActMenu_Quit = nullptr;
    QAction* ActMenu_Help = nullptr;
    QAction* ActMenu_About = nullptr;
    QAction* WindowCascade1 = nullptr;
    QAction* WindowTileHorizontal1 = nullptr;
    QAction* WindowTileVertical1 = nullptr;
    QAction* WindowMinimizeAll1 = nullptr;
    QMenu* MenuBase = nullptr;
    QMenu* MenuWindow = nullptr;
    QMenu* MenuHelp = nullptr;
    QToolBar* ToolBarMain = nullptr;
    TStatusLine* StatusBarMain = nullptr;
    QTimer* TMR_SystemMessTimer = nullptr;
    QFileDialog* DLG_OpenBase = nullptr;  // made when Open first needs it
    TAboutDlg* AboutDlg = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void RunStartUp();
    void PaintDockBackground();
    void UpdateWindowCommands();
    void RebuildWindowList();
    void TileChildren(bool horizontal);
    void MinimizeAllChildren();
    std::string ChooseWithDialog();

    CfgClass& config_;
    MainFormHooks hooks_;
    QMdiArea* mdiArea_ = nullptr;
    QActionGroup* windowList_ = nullptr;
    QPixmap dockBackground_;
    bool refused_ = false;
    bool progressOpen_ = false;
    int progressValue_ = 0;  // steps taken; the bar shows it in steps of progressStride_
    int progressStride_ = 1;
    int busyDepth_ = 0;
    QElapsedTimer pumpClock_;
    MessagePump pump_;
    WindowDialogs dialogs_;
    int busyChildren_ = 0;
    bool closePending_ = false;  // closing was asked for while a child was busy
    ManualSession manual_;
};
