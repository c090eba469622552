/*
 * Builds the database window's widgets and handles its file life cycle. CreateLayout stacks a tool
 * bar dock, a splitter with the address and key panels, each a dock over its grid, and a gradient
 * status panel of counters. Loading runs inside BusyScope, which disables the window and tells the
 * host; a close asked for meanwhile is replayed once the outermost EndBusy runs. closeEvent asks
 * the question dialog about a modified window, and Save As refuses a path that another child form
 * shows.
 */
#include "child_form.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "Cp1251.h"
#include "GradientCheck.h"
#include "ShadowLabel.h"
#include "html_color.h"
#include "key_database.h"
#include "mdi_child.h"
#include "qt_text.h"
#include "question_dialog.h"
#include "reporter.h"
#include "string_grid.h"
#include "system_colors.h"
#include "window_dialogs.h"
#include "window_host.h"

using namespace cp1251_literals;

namespace {

// Also sets the first split: 537 pixels for addresses and 1025 - 537 = 488 for keys.
constexpr int kFrameWidth = 1025;  // the window's frame, borders included
constexpr int kFrameHeight = 668;
constexpr int kFrameMinHeight = 600;
constexpr int kActiveFrameWidth = 1027;
constexpr int kStreetsPanelWidth = 537;
constexpr int kStatusHeight = 30;

QLabel* StatusText(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    label->setFont(font);
    return label;
}

// The minimum width of 60 keeps the bold green counter from narrowing to a short number.
TShadowLabel* Counter(QWidget* parent) {
    auto* label = new TShadowLabel(parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    SetFontColor(*label, screen_color::kGreen);
    label->fSetCaption("123");
    label->setMinimumWidth(60);
    return label;
}

// Starts hidden; the box frame with a 2-pixel margin sets it apart from the plain status texts.
QLabel* FilterLabel(QWidget* parent, const QString& text) {
    QLabel* label = StatusText(parent, text);
    label->setFrameShape(QFrame::Box);
    label->setMargin(2);
    label->hide();
    return label;
}

}  // namespace

// The host's status line goes to the model for its reports. CreateLayout runs before the steps
// that set up the tool bars and grids it creates.
TChildForm::TChildForm(DatabaseWindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host), model_(host.StatusLine()) {
    CreateActions();
    CreateLayout();
    CreateToolBars();
    CreatePopupMenus();
    CreateToolsPanel();
    PlaceUndoCommands();
    SetUpStreetsGrid();
    SetUpKeysGrid();
    // The grids from the (empty) lists.
    UpdateViews(false);
    resize(kFrameWidth, kFrameHeight);
}

TChildForm::~TChildForm() = default;

void TChildForm::CreateLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Every bar is icon-only, and the dock wrapping it, not the bar itself, is what goes into a
    // layout.
    auto dock = [this](QToolBar* bar) {
        // The docks share the main window's background picture.
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return ToolBarDock(this, bar, host_.DockBackground());
    };
    tbtlbr1 = new QToolBar(this);
    layout->addWidget(dock(tbtlbr1));

    SPL_Grids = new QSplitter(Qt::Horizontal, this);
    SPL_Grids->setChildrenCollapsible(false);
    PNL_Streets = new QWidget(SPL_Grids);
    PNL_Keys = new QWidget(SPL_Grids);
    TBToolbar1 = new QToolBar(PNL_Streets);
    TBToolbar2 = new QToolBar(PNL_Keys);
    SG_Streets = new StringGrid(PNL_Streets);
    SG_Keys = new StringGrid(PNL_Keys);
    // Both panels get the same column: the docked bar on top, the grid taking all the spare height
    // with stretch 1.
    for (auto [panel, bar, grid] :
         {std::tuple(PNL_Streets, TBToolbar1, SG_Streets), std::tuple(PNL_Keys, TBToolbar2, SG_Keys)}) {
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(dock(bar));
        column->addWidget(grid, 1);
    }
    SPL_Grids->addWidget(PNL_Streets);
    SPL_Grids->addWidget(PNL_Keys);
    // The keys panel takes any growth of the window, so the address panel keeps its width.
    SPL_Grids->setStretchFactor(1, 1);
    SPL_Grids->setSizes({kStreetsPanelWidth, kFrameWidth - kStreetsPanelWidth});
    connect(SPL_Grids, &QSplitter::splitterMoved, this, &TChildForm::SPL_GridsMoved);
    layout->addWidget(SPL_Grids, 1);

    CreateStatusPanel(this);
    layout->addWidget(CHG_Status);
}

void TChildForm::CreateStatusPanel(QWidget* parent) {
    CHG_Status = new TGradientCheck(parent);
    CHG_Status->fSetCheckable(false);
    CHG_Status->fSetFrame(false);
    CHG_Status->fSetHorizontal(false);
    CHG_Status->fSetColorBegin(ShiftColor(FromQColor(ClGradientActiveCaption()), 226, 226, 226));
    CHG_Status->fSetColorEnd(FromQColor(ClWindow()));
    CHG_Status->setFixedHeight(kStatusHeight);
    auto* row = new QHBoxLayout(CHG_Status);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(6);
    row->addWidget(StatusText(CHG_Status, QStringLiteral("Записей:")));
    row->addWidget(SL_CountFilterRecords = Counter(CHG_Status));
    row->addWidget(StatusText(CHG_Status, QStringLiteral("Ключей: ")));
    row->addWidget(SL_CountAllRecords = Counter(CHG_Status));
    row->addWidget(StatusText(CHG_Status, QStringLiteral("Отмечено:")));
    row->addWidget(SL_CountSelected = Counter(CHG_Status));
    row->addWidget(SL_FilterStreets = FilterLabel(CHG_Status, QStringLiteral("Фильтр по улицам")));
    row->addWidget(SL_FilterSelected = FilterLabel(CHG_Status, QStringLiteral("Фильтр по отмеченным")));
    row->addStretch();
}

void TChildForm::AttachFrame(QMdiSubWindow* frame) {
    frame->setMinimumSize(kFrameWidth, kFrameMinHeight);
    frame->resize(kFrameWidth, kFrameHeight);
    FollowActivation(frame, this, [this] { FormActivate(); });
}

// Sizes are recomputed because the splitter's real width is only known once shown. With a width of
// 1000 and a handle of 5 the keys get 1000 - 537 - 5 = 458. A width of 0 falls back to 1025, and
// max(1, ...) keeps the keys positive when the splitter is narrower than 537.
void TChildForm::FormActivate() {
    SetRestoredFrameWidth(*this, kActiveFrameWidth);
    const int total = SPL_Grids->width() > 0 ? SPL_Grids->width() : kFrameWidth;
    SPL_Grids->setSizes({kStreetsPanelWidth, std::max(1, total - kStreetsPanelWidth - SPL_Grids->handleWidth())});
}

void TChildForm::SetModified() {
    // A change made without a step: the steps recorded no longer fit the rows.
    undo_.Forget();
    // No appended rows are waiting to join a step.
    appendedFrom_ = SIZE_MAX;
    UpdateUndoCommands();
    modified_ = true;
    const QString caption = windowTitle();
    // The "*" is added once; further changes do not stack it.
    if (!caption.endsWith(QLatin1Char('*'))) setWindowTitle(caption + QLatin1Char('*'));
}

void TChildForm::SetSaved() {
    // The caption is the whole native path; WindowName later cuts it after the last '/'.
    setWindowTitle(QFile::decodeName(QByteArray::fromStdString(fileName_)));
    modified_ = false;
    undo_.MarkSaved();
}

void TChildForm::SetFileName(const std::string& path) {
    fileName_ = platform::AbsolutePath(path);
}

bool TChildForm::ShowsFile(const std::string& path) const {
    // A never-saved window, or an empty path, never matches.
    if (fileName_.empty() || path.empty()) return false;
    // Asked afresh each time: a save replaces the file, and with it its inode.
    if (platform::SameFile(platform::IdentifyFile(fileName_), platform::IdentifyFile(path))) return true;
    // Otherwise the given path is made absolute, as SetFileName stores it, and compared as text.
    return platform::AbsolutePath(path) == fileName_;
}

int TChildForm::LoadFile(const std::string& path) {
    // The scope's end calls EndBusy, which carries out a close asked for during the load.
    BusyScope busy(*this);
    return OpenKeyDatabase(model_, path);
}

void TChildForm::BeginBusy() {
    // Nested busy scopes only count: depth 0 to 1 disables the window and tells the host, 1 to 2
    // returns at once, and only the return to 0 undoes it.
    if (busyDepth_++ > 0) return;
    // No input reaches the window while its rows are being rewritten.
    setEnabled(false);
    host_.ChildBusyChanged(true);
}

void TChildForm::EndBusy() {
    if (--busyDepth_ > 0) return;
    setEnabled(true);
    host_.ChildBusyChanged(false);
    if (closeWanted_) {
        closeWanted_ = false;
        // The zero-delay timer runs the close after the caller of EndBusy has returned, rather
        // than inside the busy work's stack.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

std::string TChildForm::WindowName() const {
    // The file part of the caption, extension and "*" included.
    const QString caption = windowTitle();
    // With no '/' lastIndexOf gives -1, and mid(0) returns the whole caption.
    return FromQString(caption.mid(caption.lastIndexOf(QLatin1Char('/')) + 1));
}

void TChildForm::closeEvent(QCloseEvent* event) {
    // The close is refused now and remembered; EndBusy replays it.
    if (Busy()) {
        closeWanted_ = true;
        event->ignore();
        return;
    }
    if (!modified_) {
        event->accept();
        return;
    }
    WindowDialogs& dialogs = host_.Dialogs();
    dialogs.QuestionDlg->SetQuestion(WindowName());
    bool mayClose = true;
    // mrOk saves to the bound file (Save As when none), mrYes runs Save As, mrCancel keeps the
    // window, and any other answer closes without saving, since mayClose stays true.
    switch (dialogs.runQuestion(*dialogs.QuestionDlg)) {
        case mrOk: {
            const SaveOutcome saved = ActMenu_SaveExecute();
            // A cancelled file dialog gives kCancelled and keeps the window open; an empty
            // database gives kNothingToSave and lets it close.
            mayClose = saved == SaveOutcome::kSaved || saved == SaveOutcome::kNothingToSave;
            break;
        }
        case mrYes: {
            const SaveOutcome saved = ActMenu_SaveAsExecute();
            mayClose = saved == SaveOutcome::kSaved || saved == SaveOutcome::kNothingToSave;
            break;
        }
        case mrCancel:
            mayClose = false;
            break;
        default:
            break;
    }
    // Edits that were not saved keep the window open: the user sees why in the status line.
    mayClose ? event->accept() : event->ignore();
}

void TChildForm::ActMenu_CloseExecute() {
    close();
}

SaveOutcome TChildForm::ActMenu_SaveExecute() {
    // A busy window writes nothing, and neither save reports kSaved then.
    if (Busy()) return SaveOutcome::kCancelled;
    if (fileName_.empty()) return ActMenu_SaveAsExecute();
    // A save that failed leaves the "*": the edits are not in the file.
    if (!SaveKeyDatabase(model_, fileName_)) return SaveOutcome::kFailed;
    SetSaved();
    return SaveOutcome::kSaved;
}

SaveOutcome TChildForm::ActMenu_SaveAsExecute() {
    if (Busy()) return SaveOutcome::kCancelled;
    Reporter& report = host_.StatusLine();
    // With no rows nothing is written; this outcome still lets a closing window go.
    if (model_.Rows.empty()) {
        report.ShowSystemMessage("Нет данных для записи!"_cp, "", kMessageInfo);
        return SaveOutcome::kNothingToSave;
    }
    const std::string path = ChooseSaveFile(QStringLiteral("Сохранить базу под именем..."));
    // An empty path means the file dialog was dismissed.
    if (path.empty()) return SaveOutcome::kCancelled;
    // Two windows bound to one file would save over each other's edits.
    for (QWidget* other : host_.ChildForms()) {
        auto* form = qobject_cast<TChildForm*>(other);
        if (form && form != this && form->ShowsFile(path)) {
            report.ShowSystemMessage("Этот файл открыт в другом окне!"_cp, cp1251::FromUtf8(path), kMessageError);
            return SaveOutcome::kFailed;
        }
    }
    // The window stays bound to its file until another one is written.
    if (!SaveKeyDatabase(model_, path)) return SaveOutcome::kFailed;
    SetFileName(path);
    SetSaved();
    return SaveOutcome::kSaved;
}

std::string TChildForm::ChooseSaveFile(const QString& title) {
    if (!DLG_SaveAs) {
        // Made on first use: a file dialog starts a folder-watching thread.
        DLG_SaveAs = new QFileDialog(this);
        DLG_SaveAs->setAcceptMode(QFileDialog::AcceptSave);
        DLG_SaveAs->setFileMode(QFileDialog::AnyFile);
        DLG_SaveAs->setDefaultSuffix(QStringLiteral("dbf"));
        DLG_SaveAs->setSizeGripEnabled(true);
    }
    // The filter and title are set on every call, since the same dialog serves each caller's
    // title.
    DLG_SaveAs->setNameFilter(QStringLiteral("DBF файл (*.dbf)"));
    DLG_SaveAs->setWindowTitle(title);
    // The dialog may leave the process in another folder.
    std::error_code ec;
    // When the current folder cannot be read, ec stays set and the restore is skipped.
    const std::filesystem::path before = std::filesystem::current_path(ec);
    const std::string path = host_.Dialogs().runFileDialog(*DLG_SaveAs);
    if (!ec) std::filesystem::current_path(before, ec);
    return path;
}
