/*
 * Builds the manual viewer window and the help command that opens it. ShowManual first looks for a
 * TManualForm among the host's child forms and brings it forward. Otherwise, if the host allows
 * another child, it fills in the shared ManualSession, builds the form, puts it in an MDI frame,
 * then calls WriteManualFile and NavigateToManual. That order matters: WriteManualFile sets
 * warningShown_, and NavigateToManual reads it. The session lives outside the form and is shared
 * by every viewer made in a run; it carries the archive bytes, the print-dialog hook and whether
 * the warning page was already shown.
 */
#include "manual_form.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "manual_file.h"
#include "manual_find_bar.h"
#include "mdi_child.h"
#include "mhtml_browser.h"
#include "pictures.h"
#include "qt_text.h"
#include "reporter.h"
#include "window_host.h"

namespace {

constexpr int kFrameHeight = 700;

// The dialog edits the caller's printer in place; only an accepted dialog returns true, so a
// cancelled one prints nothing.
bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// Only empty fields are filled, so a document or askPrinter set beforehand is kept. If the
// built-in resource cannot be opened, the document stays empty.
void PrepareManualSession(ManualSession& session) {
    if (session.document.isEmpty()) {
        QFile built(QStringLiteral(":/manual/info_proga.mht"));
        if (built.open(QIODevice::ReadOnly)) session.document = built.readAll();
    }
    if (!session.askPrinter) session.askPrinter = RunPrintDialog;
}

// The browser is created before the find bar because the find bar is given it to search in. It
// gets stretch 1 so the page takes all the height the toolbar dock and find bar leave.
TManualForm::TManualForm(std::string manualPath, ManualSession& session, const QPixmap& dockBackground, QWidget* parent)
    : QWidget(parent), manualPath_(std::move(manualPath)), session_(session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The dock shares the main window's background picture, as the database windows' do.
    TBToolbar = new QToolBar(this);
    TBToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(ToolBarDock(this, TBToolbar, dockBackground));

    WEB_InfoMht = new MhtmlBrowser(this);
    WEB_InfoMht->setFrameShape(QFrame::NoFrame);
    WEB_InfoMht->setContextMenuPolicy(Qt::NoContextMenu);
    PNL_Find = new ManualFindBar(*WEB_InfoMht, this);
    layout->addWidget(PNL_Find);
    layout->addWidget(WEB_InfoMht, 1);

    // CreateActions needs TBToolbar and WEB_InfoMht to exist already: it adds buttons to the one
    // and wires signals from the other.
    CreateActions();
    resize(kManualActiveWidth, kFrameHeight);
}

void TManualForm::CreateActions() {
    const auto& pictures = PIL_Manual();
    // Each action goes on the form, so its shortcut works, and on the toolbar as a button.
    // WidgetWithChildrenShortcut makes Ctrl+F and Ctrl+P fire only while focus is inside this
    // form.
    auto make = [this, &pictures](int picture, const QString& caption, const QKeySequence& keys) {
        auto* action = new QAction(ActionIcon(pictures[picture]), caption, this);
        action->setToolTip(caption);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        TBToolbar->addAction(action);
        return action;
    };
    ActMenu_Back = make(kManualBack, QStringLiteral("Назад"), {});
    ActMenu_Forward = make(kManualForward, QStringLiteral("Вперед"), {});
    ActMenu_Home = make(kManualHome, QStringLiteral("Домой к инструкции"), {});
    ActMenu_Find = make(kManualFind, QStringLiteral("Поиск"), QKeySequence(Qt::CTRL | Qt::Key_F));
    ActMenu_Print = make(kManualPrint, QStringLiteral("Печать"), QKeySequence(Qt::CTRL | Qt::Key_P));
    ActMenu_Close = make(kManualClose, QStringLiteral("Закрыть окно"), {});
    connect(ActMenu_Back, &QAction::triggered, this, &TManualForm::ActMenu_BackExecute);
    connect(ActMenu_Forward, &QAction::triggered, this, &TManualForm::ActMenu_ForwardExecute);
    connect(ActMenu_Home, &QAction::triggered, this, &TManualForm::ActMenu_HomeExecute);
    connect(ActMenu_Find, &QAction::triggered, this, &TManualForm::ActMenu_FindExecute);
    connect(ActMenu_Print, &QAction::triggered, this, &TManualForm::ActMenu_PrintExecute);
    connect(ActMenu_Close, &QAction::triggered, this, &TManualForm::ActMenu_CloseExecute);
    // Both start disabled since there is no history yet; after that the browser's availability
    // signals drive them.
    ActMenu_Back->setEnabled(false);
    ActMenu_Forward->setEnabled(false);
    connect(WEB_InfoMht, &QTextBrowser::backwardAvailable, ActMenu_Back, &QAction::setEnabled);
    connect(WEB_InfoMht, &QTextBrowser::forwardAvailable, ActMenu_Forward, &QAction::setEnabled);
}

void TManualForm::WriteManualFile() {
    // Reset first, so a successful write clears a flag left by an earlier failure.
    warningShown_ = false;
    // A non-owning view of the session's bytes, valid while the session's document is unchanged.
    const std::string_view document(session_.document.constData(), static_cast<std::size_t>(session_.document.size()));
    if (::WriteManualFile(manualPath_, document)) return;
    warningShown_ = true;
    // Home has nothing to go back to in a viewer without the manual.
    ActMenu_Home->setEnabled(false);
    // Only the first viewer that fails in a run shows the warning page. A later one keeps an empty
    // browser but still sets the flag and disables Home.
    if (session_.warningPageLoaded) return;
    WEB_InfoMht->ShowPage(ToQString(ManualWarningPage()));
    session_.warningPageLoaded = true;
}

void TManualForm::NavigateToManual() {
    // After a failed write this does nothing, so the warning or empty page stays, including when
    // Home is triggered.
    if (!warningShown_) WEB_InfoMht->OpenFile(manualPath_);
}

void TManualForm::AttachFrame(QMdiSubWindow* frame) {
    // The frame is sized before the fit check so the check sees its final geometry.
    frame->resize(kManualActiveWidth, kFrameHeight);
    // Where the area placed it the page would run off its edge: the corner instead.
    if (QMdiArea* area = frame->mdiArea(); area && !area->viewport()->rect().contains(frame->geometry()))
        frame->move(0, 0);
    FollowActivation(frame, this, [this] { FormActivate(); });
}

void TManualForm::FormActivate() {
    SetRestoredFrameWidth(*this, kManualActiveWidth);
}

void TManualForm::ActMenu_BackExecute() {
    WEB_InfoMht->backward();
}

void TManualForm::ActMenu_ForwardExecute() {
    WEB_InfoMht->forward();
}

void TManualForm::ActMenu_HomeExecute() {
    NavigateToManual();
}

void TManualForm::ActMenu_FindExecute() {
    PNL_Find->Open();
}

void TManualForm::ActMenu_PrintExecute() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    // Goes through the session's hook so the dialog can be replaced. The hook must be set by
    // PrepareManualSession or the caller, since calling an empty std::function throws.
    if (session_.askPrinter(printer, this)) WEB_InfoMht->print(&printer);
}

void TManualForm::ActMenu_CloseExecute() {
    close();
}

bool ShowManual(DatabaseWindowHost& host, const std::string& manualPath, ManualSession& session) {
    // An open viewer is brought forward even when the area is full, as an open database is.
    const QList<QWidget*> forms = host.ChildForms();
    // Searched from the end of the list; a raised viewer also returns false, as does a refused new
    // child.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        if (auto* viewer = qobject_cast<TManualForm*>(*it)) {
            host.BringForward(viewer);
            return false;
        }
    }
    if (!host.MayOpenChild()) return false;
    // Prepared only when a new viewer will actually be made.
    PrepareManualSession(session);
    // Lives until return, so it spans building the form, writing the file and loading the first
    // page.
    BusyCursor hourglass(host.StatusLine());
    auto* viewer = new TManualForm(manualPath, session, host.DockBackground());
    viewer->setWindowTitle(QStringLiteral("Инструкция"));
    QMdiSubWindow* frame = host.AddMdiChild(viewer);
    // The frame must exist before AttachFrame, and the write must come before navigation, which
    // checks its flag.
    viewer->AttachFrame(frame);
    viewer->WriteManualFile();
    viewer->NavigateToManual();
    return true;
}
