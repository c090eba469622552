/*
 * Implements the program's MDI main window: menus, tool bar and status line, the single-instance
 * check at start-up, and the bookkeeping of database child windows. The constructor fills in
 * default hooks and builds the actions, menus and tool bar, then runs RunStartUp; it creates the
 * window dialogs and the about box only when no other copy is running. Child windows enter through
 * AddMdiChild, which ties a form's destruction to its frame and to refreshing the Window menu and
 * its commands. Closing asks every child, topmost first, and is put off while any child is busy.
 */
#include "main_form.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <climits>
#include <clocale>
#include <filesystem>

#include "Cp1251.h"
#include "SerialPortList.h"
#include "about_dialog.h"
#include "action_items.h"
#include "app_title.h"
#include "manual_file.h"
#include "mdi_tiling.h"
#include "painters.h"
#include "pictures.h"
#include "program_icon.h"
#include "qt_text.h"
#include "single_instance.h"
#include "status_line.h"
#include "system_colors.h"

using namespace cp1251_literals;

namespace {

constexpr int kDockBackgroundSize = 46;
constexpr int kToolBarIconSize = 32;

// "." as the decimal separator whatever the user's locale says; the program
// writes no thousands separators at all.
void SetProgramNumberFormat() {
    // Both sides are set: C functions such as printf and strtod follow LC_NUMERIC, and Qt's number
    // conversions follow the default QLocale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}

void ShowRefusalBox(QWidget* parent) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Внимание!"),
                    QStringLiteral("Разрешен запуск только одной копии программы!"), QMessageBox::Ok, parent);
    box.exec();
}

// The menu picture gives the icon. With a tool bar index, that picture is added at 32 by 32 for
// the Normal, Disabled and Active modes, so menu and tool bar each get a picture of their own
// size.
QIcon IconOf(const PngImageList& menu, int menuIndex, const PngImageList& toolBar = {}, int toolBarIndex = -1) {
    QIcon icon = ActionIcon(menu[menuIndex]);
    if (toolBarIndex >= 0) {
        const QIcon large = ActionIcon(toolBar[toolBarIndex]);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            icon.addPixmap(large.pixmap(QSize(kToolBarIconSize, kToolBarIconSize), mode), mode);
    }
    return icon;
}

}  // namespace

TMainForm::TMainForm(CfgClass& config, MainFormHooks hooks, QWidget* parent)
    : QMainWindow(parent), config_(config), hooks_(std::move(hooks)) {
    // The MDI children and the dialogs take their icon from here; the
    // program has drawn it for the application already (tests have not).
    const QIcon appIcon = QGuiApplication::windowIcon();
    setWindowIcon(appIcon.isNull() ? ProgramIcon() : appIcon);
    // Each hook left empty gets the real behaviour; the window benchmark passes its own so that
    // there is no lock, message box or file dialog.
    if (!hooks_.checkSingleInstance) hooks_.checkSingleInstance = CheckSingleInstance;
    if (!hooks_.showRefusal) hooks_.showRefusal = ShowRefusalBox;
    if (!hooks_.chooseDatabaseFile) hooks_.chooseDatabaseFile = [](TMainForm& form) { return form.ChooseWithDialog(); };

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setBackground(ClAppWorkSpace());
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);

    StatusBarMain = new TStatusLine(this);
    setStatusBar(StatusBarMain);
    TMR_SystemMessTimer = new QTimer(this);
    TMR_SystemMessTimer->setSingleShot(true);
    TMR_SystemMessTimer->setInterval(4000);
    connect(TMR_SystemMessTimer, &QTimer::timeout, this, &TMainForm::TMR_SystemMessTimerTimer);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    // Activating another child refreshes the enabled Window commands and the check mark in the
    // window list.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
        UpdateWindowCommands();
        RebuildWindowList();
    });
    UpdateWindowCommands();
    RebuildWindowList();

    // RunStartUp may set refused_; a refused copy then gets no window dialogs, no about box and no
    // drops.
    RunStartUp();
    if (refused_) return;
    CreateWindowDialogs(dialogs_, this, config_, *this, platform::SerialPortList::System());
    AboutDlg = new TAboutDlg(this);
    setAcceptDrops(true);
}

TMainForm::~TMainForm() {
    // The base class destructor closes the children, which would call back into a half-gone window.
    mdiArea_->disconnect(this);
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) child->disconnect(this);
    while (busyDepth_ > 0) SetBusy(false);
    // The manual in this folder belongs to the copy that runs.
    if (!refused_) RemoveManualFile(config_);
}

void TMainForm::RunStartUp() {
    SetProgramNumberFormat();
    if (!hooks_.checkSingleInstance(ProgramTitleCp1251())) {
        refused_ = true;
        hooks_.showRefusal(this);
        // The copy that runs owns the start folder's files: its manual stays, its configuration too.
        return;
    }
    RemoveManualFile(config_);
    // A failed read is tried once more; the second result is not checked.
    if (!config_.ReadConfig()) config_.ReadConfig();
    // A non-positive interval stands for "never": a zero-interval timer would fire at once.
    const long long interval = static_cast<long long>(config_.SysMessInterval) * 1000;
    // Seconds become milliseconds in 64 bits, then are clamped to the range QTimer's int takes: 30
    // s gives 30 000 ms, 3 000 000 s would give 3e9 and is cut to INT_MAX, and a negative count
    // gives 0.
    TMR_SystemMessTimer->setInterval(static_cast<int>(std::clamp<long long>(interval, 0, INT_MAX)));
    PaintDockBackground();
    setWindowTitle(QStringLiteral(" ") + ProgramTitle());
    std::error_code ec;
    // The process then works in the configuration's folder; a failure to change there is ignored.
    std::filesystem::current_path(config_.FolderPath(), ec);
}

void TMainForm::PaintDockBackground() {
    dockBackground_ = QPixmap(kDockBackgroundSize, kDockBackgroundSize);
    QPainter painter(&dockBackground_);
    // Swapped: the caption colour at the top, the window colour at the bottom.
    FillGradient(painter, dockBackground_.rect(), ClWindow(), ClGradientActiveCaption(), false, false, true, false);
}

void TMainForm::CreateActions() {
    const PngImageList& menu = PIL_Menu();
    const PngImageList& tlb = PIL_Tlb();
    // Each action gets an application-wide shortcut and is added to the main window, where the
    // shortcut is looked up; an empty hint makes the caption the tool tip.
    auto make = [this](const QIcon& icon, const QString& caption, const QString& hint, const QKeySequence& keys) {
        auto* action = new QAction(icon, caption, this);
        action->setToolTip(hint.isEmpty() ? caption : hint);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
        return action;
    };
    ActMenu_New = make(IconOf(menu, kMenuNew, tlb, kTlbNew), QStringLiteral("Создать базу"),
                       QStringLiteral("Создать базу"), QKeySequence(Qt::CTRL | Qt::Key_N));
    ActMenu_Open = make(IconOf(menu, kMenuOpen, tlb, kTlbOpen), QStringLiteral("Открыть базу..."),
                        QStringLiteral("Открыть базу"), QKeySequence(Qt::CTRL | Qt::Key_O));
    // Quit has no tool bar picture, no hint and no shortcut.
    ActMenu_Quit = make(IconOf(menu, kMenuQuit), QStringLiteral("Выход!"), {}, {});
    ActMenu_Help = make(IconOf(menu, kMenuHelp, tlb, kTlbHelp), QStringLiteral("Инструкция"),
                        QStringLiteral("Инструкция"), QKeySequence(Qt::CTRL | Qt::Key_I));
    ActMenu_About = make(IconOf(menu, kMenuAbout), QStringLiteral("О программе"), QStringLiteral("О программе"), {});
    connect(ActMenu_New, &QAction::triggered, this, &TMainForm::ActMenu_NewExecute);
    connect(ActMenu_Open, &QAction::triggered, this, &TMainForm::ActMenu_OpenExecute);
    connect(ActMenu_Quit, &QAction::triggered, this, &TMainForm::ActMenu_QuitExecute);
    connect(ActMenu_Help, &QAction::triggered, this, &TMainForm::ActMenu_HelpExecute);
    connect(ActMenu_About, &QAction::triggered, this, &TMainForm::ActMenu_AboutExecute);

    WindowCascade1 = make(IconOf(menu, kMenuCascade), QStringLiteral("Каскад"), {}, {});
    WindowTileHorizontal1 =
        make(IconOf(menu, kMenuTileHorizontal), QStringLiteral("Расположить горизонтально"), {}, {});
    WindowTileVertical1 = make(IconOf(menu, kMenuTileVertical), QStringLiteral("Расположить вертикально"), {}, {});
    WindowMinimizeAll1 = make(IconOf(menu, kMenuMinimizeAll), QStringLiteral("Свернуть все"), {}, {});
    // Cascading is left to QMdiArea; tiling uses the program's own TileRects layout.
    connect(WindowCascade1, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
    connect(WindowTileHorizontal1, &QAction::triggered, this, [this] { TileChildren(true); });
    connect(WindowTileVertical1, &QAction::triggered, this, [this] { TileChildren(false); });
    connect(WindowMinimizeAll1, &QAction::triggered, this, &TMainForm::MinimizeAllChildren);
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setWindowTitle(QStringLiteral("Панель Меню"));
    MenuBase = bar->addMenu(QStringLiteral("База"));
    MenuBase->addAction(ActMenu_New);
    MenuBase->addSeparator();
    MenuBase->addAction(ActMenu_Open);
    MenuBase->addSeparator();
    MenuBase->addAction(ActMenu_Quit);

    MenuWindow = bar->addMenu(QStringLiteral("Окно"));
    MenuWindow->addAction(WindowCascade1);
    MenuWindow->addAction(WindowTileHorizontal1);
    MenuWindow->addAction(WindowTileVertical1);
    MenuWindow->addAction(WindowMinimizeAll1);
    MenuWindow->addSeparator();
    // The list of open children follows the last separator; the group is exclusive, so at most one
    // item is checked.
    windowList_ = new QActionGroup(this);
    windowList_->setExclusive(true);
    // Rebuilt each time the menu opens, as well as on activation and when a child comes or goes.
    connect(MenuWindow, &QMenu::aboutToShow, this, &TMainForm::RebuildWindowList);

    MenuHelp = bar->addMenu(QStringLiteral("Помощь"));
    MenuHelp->addAction(ActionItem(ActMenu_Help, QStringLiteral("Инструкция..."), {}, this, true));
    MenuHelp->addSeparator();
    MenuHelp->addAction(ActionItem(ActMenu_About, QStringLiteral("О программе..."), {}, this, true));
}

void TMainForm::CreateToolBar() {
    ToolBarMain = new QToolBar(QStringLiteral("Панель Кнопок"), this);
    ToolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
    ToolBarMain->setIconSize(QSize(kToolBarIconSize, kToolBarIconSize));
    ToolBarMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBarMain->addAction(ActMenu_New);
    ToolBarMain->addAction(ActMenu_Open);
    ToolBarMain->addSeparator();
    ToolBarMain->addAction(ActionItem(ActMenu_Help, QStringLiteral("Инструкция к программе"), {}, ToolBarMain, false));
    addToolBar(Qt::TopToolBarArea, ToolBarMain);
}

bool TMainForm::event(QEvent* event) {
    // Hints are tool tips; the status line carries only the program's messages.
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A child that is loading or ordering its rows finishes first; the
    // closing then goes on by itself.
    if (ChildrenBusy()) {
        closePending_ = true;
        event->ignore();
        return;
    }
    // Every child is asked first, the topmost first; one refusal keeps the
    // program running and leaves all children open.
    QList<QMdiSubWindow*> children = mdiArea_->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the bottom window first, hence the walk from the end.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QWidget* form = (*it)->widget();
        if (!form) continue;
        // A new QCloseEvent starts accepted and only asks: a form with no objection leaves it
        // accepted and stays open until the main window closes.
        QCloseEvent query;
        QCoreApplication::sendEvent(form, &query);
        if (!query.isAccepted()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TMainForm::ActMenu_NewExecute() {
    CreateDatabaseWindow();
}

void TMainForm::ActMenu_OpenExecute() {
    // The dialog may leave the process in another folder.
    std::error_code ec;
    const std::filesystem::path before = std::filesystem::current_path(ec);
    const std::string path = hooks_.chooseDatabaseFile(*this);
    if (!path.empty()) OpenDatabaseFile(path);
    // The old folder is restored only if it could be read, and only after the chosen file has been
    // opened.
    if (!ec) std::filesystem::current_path(before, ec);
}

void TMainForm::ActMenu_QuitExecute() {
    close();
}

void TMainForm::ActMenu_HelpExecute() {
    ShowManual(*this, ManualFilePath(config_), manual_);
}

void TMainForm::ActMenu_AboutExecute() {
    AboutDlg->exec();
}

std::string TMainForm::ChooseWithDialog() {
    if (!DLG_OpenBase) {
        // Made on first use: a file dialog starts a folder-watching thread.
        DLG_OpenBase = new QFileDialog(this, QStringLiteral("Открыть файл базы"));
        DLG_OpenBase->setDefaultSuffix(QStringLiteral("dbf"));
        DLG_OpenBase->setFileMode(QFileDialog::ExistingFile);
        DLG_OpenBase->setAcceptMode(QFileDialog::AcceptOpen);
    }
    // The filter is set on every use, unlike the options that are set once.
    DLG_OpenBase->setNameFilter(QStringLiteral("DBF файл (*.dbf)"));
    if (DLG_OpenBase->exec() != QDialog::Accepted) return {};
    const QStringList files = DLG_OpenBase->selectedFiles();
    // encodeName gives the name in the file system's 8-bit encoding; when nothing is chosen, the
    // result is an empty string.
    return files.isEmpty() ? std::string() : QFile::encodeName(files.first()).toStdString();
}

QMdiSubWindow* TMainForm::AddMdiChild(QWidget* form) {
    // Form and frame both delete themselves when closed.
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdiArea_->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A form that closes itself would leave its empty frame behind; queued,
    // so that a frame already being destroyed is not called.
    connect(form, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    // The list is rebuilt once the closed child has left the area.
    connect(sub, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            UpdateWindowCommands();
            RebuildWindowList();
        });
    });
    form->show();
    // The new child becomes active, and commands and list are refreshed at once, without waiting
    // for subWindowActivated.
    mdiArea_->setActiveSubWindow(sub);
    UpdateWindowCommands();
    RebuildWindowList();
    return sub;
}

void TMainForm::UpdateWindowCommands() {
    // The four Window commands are enabled only while at least one child is open.
    const bool any = MdiChildCount() > 0;
    for (QAction* action : {WindowCascade1, WindowTileHorizontal1, WindowTileVertical1, WindowMinimizeAll1})
        action->setEnabled(any);
}

void TMainForm::RebuildWindowList() {
    // Old items leave both the menu and the group before the new ones are added, so no child is
    // listed twice.
    for (QAction* item : windowList_->actions()) {
        MenuWindow->removeAction(item);
        windowList_->removeAction(item);
        // The item may be the one whose choice led here.
        item->deleteLater();
    }
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    for (QMdiSubWindow* child : MdiChildren()) {
        QString caption = child->windowTitle();
        // A '&' in a caption is doubled, so the menu shows it instead of taking it as a mnemonic.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(caption, windowList_);
        item->setCheckable(true);
        item->setChecked(child == active);
        // The QPointer makes the item do nothing if its child closed between the rebuild and the
        // click.
        QPointer<QMdiSubWindow> target(child);
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target) return;
            // A minimized child is restored before it is activated.
            if (target->isMinimized()) target->showNormal();
            mdiArea_->setActiveSubWindow(target);
        });
        MenuWindow->addAction(item);
    }
}

void TMainForm::TileChildren(bool horizontal) {
    QList<QMdiSubWindow*> shown;
    // Hidden and minimized children stay where they are; only the others share the viewport.
    for (QMdiSubWindow* child : MdiChildren())
        if (child->isVisible() && !child->isMinimized()) shown.append(child);
    const std::vector<QRect> rects =
        TileRects(mdiArea_->viewport()->rect(), static_cast<int>(shown.size()), horizontal);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // A maximized child is first made normal, then given its rectangle.
        if (shown[i]->isMaximized()) shown[i]->showNormal();
        shown[i]->setGeometry(rects[static_cast<std::size_t>(i)]);
    }
}

void TMainForm::MinimizeAllChildren() {
    // Every child is minimized, whether shown or not.
    for (QMdiSubWindow* child : MdiChildren()) child->showMinimized();
}
