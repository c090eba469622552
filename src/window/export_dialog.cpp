/*
 * Builds and runs the modal device dialog. The constructor puts Qt defaults in place of any hooks
 * a test did not give, then builds the controls, menus, grids and port-poll timer. PrepareMode
 * switches the same controls between write mode and read mode and loads the marked entries for
 * writing. Showing the dialog starts polling the ports; closing stops polling, drops DTR and RTS,
 * closes the port and writes the configuration. While RunOperation runs a device command, a close
 * is held back until the command finishes. The report memo refuses typing past the device's report
 * size and hands its text on with CR LF line breaks.
 */
#include "export_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "ComboBoxPng.h"
#include "Cp1251.h"
#include "GradientCheck.h"
#include "PngCheckBox.h"
#include "ShadowLabel.h"
#include "XpButton.h"
#include "config.h"
#include "device_dialog_source.h"
#include "device_memory.h"
#include "marked_entries.h"
#include "pictures.h"
#include "print_list_dialog.h"
#include "qt_text.h"
#include "reporter.h"
#include "string_grid.h"

using namespace cp1251_literals;

namespace {

constexpr int kClientWidth = 670;
constexpr int kClientHeight = 833;
// The QTimer interval in milliseconds, so the ports are polled every 2 seconds.
constexpr int kPollInterval = 2000;
// The memo holds no more than the device's report area.
constexpr int kReportLimit = kReportAreaSize;

// An Error icon gives a Critical box; every other icon gives an Information box. The box has only
// an OK button.
void ShowBox(QWidget* parent, const std::string& text, const std::string& caption, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information, ToQString(caption),
                    ToQString(text), QMessageBox::Ok, parent);
    box.exec();
}

// A vertical, non-checkable gradient between two HTML colours.
TGradientCheck* Frame(QWidget* parent, const char* begin, const char* end) {
    auto* frame = new TGradientCheck(parent);
    frame->fSetCheckable(false);
    frame->fSetColorHTMLBegin(begin);
    frame->fSetColorHTMLEnd(end);
    frame->fSetHorizontal(false);
    return frame;
}

// Captions are written as UTF-8 literals and converted for the button. `picture` is an index into
// the PIL_ExportAddress list.
TXpButton* Button(QWidget* parent, const char* caption, int picture) {
    auto* button = new TXpButton(parent);
    button->fSetCaption(cp1251::FromUtf8(caption));
    button->fSetPngPicture(PIL_ExportAddress()[picture]);
    button->setMinimumHeight(40);
    return button;
}

}  // namespace

// operations_ takes CommPort1, which works because the header declares CommPort1 before
// operations_, so the port is constructed first.
TExportDlg::TExportDlg(CfgClass& config, Reporter& status, platform::SerialPortList& ports, TPrintListDlg& printList,
                       ExportDlgHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      config_(config),
      status_(status),
      portList_(ports),
      printList_(printList),
      hooks_(std::move(hooks)),
      CommPort1(&ports),
      operations_(CommPort1, *this, status) {
    // Each hook a caller left empty gets the real Qt behaviour; tests fill them in to answer
    // instead of a user.
    if (!hooks_.showMessageBox)
        hooks_.showMessageBox = [this](const std::string& text, const std::string& caption, MessageIcon icon) {
            ShowBox(this, text, caption, icon);
        };
    if (!hooks_.now) hooks_.now = [] { return QDateTime::currentDateTime(); };
    if (!hooks_.chooseSaveFile)
        hooks_.chooseSaveFile = [this](const QString& title, const QString& filter, const QString& suffix) {
            QFileDialog dialog(this, title, QString(), filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(suffix);
            // Returns "" both when the dialog is cancelled and when it returns no file.
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                       ? dialog.selectedFiles().front().toStdString()
                       : std::string();
        };
    if (!hooks_.runPrintListDlg) hooks_.runPrintListDlg = [](TPrintListDlg& dialog) { return dialog.exec(); };
    if (!hooks_.preparePrinter) hooks_.preparePrinter = [](QPrinter&) {};
    if (!hooks_.runPreview) hooks_.runPreview = [](QPrintPreviewDialog& preview) { preview.exec(); };
    // The saved port properties are loaded before any control or poll uses the port.
    LoadCommPort1Properties(CommPort1);
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    CreateMenus();
    SetUpAddressGrid();
    SetUpKeyGrid();
    // The timer is only created here; FormActivate starts it when the dialog is shown.
    TMR_OnlineComPort = new QTimer(this);
    TMR_OnlineComPort->setInterval(kPollInterval);
    connect(TMR_OnlineComPort, &QTimer::timeout, this, &TExportDlg::TMR_OnlineComPortTimer);
    // Entries_ is still empty at this point, so the address grid gets just its header until
    // PrepareMode collects entries.
    FillAddressGrid();
    FillKeyGrid();
    // Sets the remaining-characters caption for the empty memo.
    MEMO_ReportChange();
}

TExportDlg::~TExportDlg() = default;

void TExportDlg::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(CreatePortFrame());
    CHG_DeviceStatus = Frame(this, "#ffffff", "#ffefef");
    auto* statusLayout = new QVBoxLayout(CHG_DeviceStatus);
    LB_DeviceStatus = new QLabel(CHG_DeviceStatus);
    PB_DeviceStatus = new QProgressBar(CHG_DeviceStatus);
    PB_DeviceStatus->setTextVisible(false);
    statusLayout->addWidget(LB_DeviceStatus);
    statusLayout->addWidget(PB_DeviceStatus);
    // The status frame starts hidden.
    CHG_DeviceStatus->setVisible(false);
    layout->addWidget(CHG_DeviceStatus);
    // Stretch 1 makes the grid area take all the height the fixed-size frames leave.
    layout->addWidget(CreateGridFrames(), 1);
    layout->addWidget(CreateReportFrame());
    layout->addWidget(CreateButtons());
}

QWidget* TExportDlg::CreatePortFrame() {
    CHG_Com = Frame(this, "#dfe8f6", "#ffffff");
    CHG_Com->setFixedHeight(48);
    auto* row = new QHBoxLayout(CHG_Com);
    row->setContentsMargins(8, 4, 8, 4);
    CHB_ComOnLine = new TPngCheckBox(CHG_Com);
    // The pictures are 32 pixels, matching the 40-pixel width of the check box.
    CHB_ComOnLine->fSetManualMode(false);
    CHB_ComOnLine->fSetPngCheck(LoadPicture(QStringLiteral("device_online"), 32));
    CHB_ComOnLine->fSetPngUncheck(LoadPicture(QStringLiteral("device_offline"), 32));
    CHB_ComOnLine->setFixedWidth(40);
    LB_1 = new QLabel(QStringLiteral("COM"), CHG_Com);
    CB_ComPorts = new TComboBoxPng(CHG_Com);
    CB_ComPorts->fSetImages(PIL_Device());
    CB_ComPorts->fSetAutoIndexes(false);
    CB_ComPorts->fSetItemHeight(26);
    CB_ComPorts->setFixedWidth(90);
    LB_2 = new QLabel(QStringLiteral("Скорость"), CHG_Com);
    TB_Speed = new QSlider(Qt::Horizontal, CHG_Com);
    TB_Speed->setRange(kSpeedMin, kSpeedMax);
    TB_Speed->setValue(kSpeedDefault);
    // A page step of 1 makes each click beside the handle move one speed step.
    TB_Speed->setPageStep(1);
    TB_Speed->setTickPosition(QSlider::TicksBelow);
    const QString hint = QStringLiteral("Скорость работы с прибором. Если появляются ошибки - уменьшите скорость.");
    TB_Speed->setToolTip(hint);
    TB_Speed->setStatusTip(hint);
    row->addWidget(CHB_ComOnLine);
    row->addWidget(LB_1);
    row->addWidget(CB_ComPorts);
    row->addSpacing(16);
    row->addWidget(LB_2);
    row->addWidget(TB_Speed, 1);
    return CHG_Com;
}

QWidget* TExportDlg::CreateGridFrames() {
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto makeTitle = [holder](const char* caption) {
        TGradientCheck* title = Frame(holder, "#c9daf2", "#ffffff");
        title->fSetHorizontal(true);
        title->fSetCaption(cp1251::FromUtf8(caption));
        title->setFixedHeight(24);
        return title;
    };
    CHG_Address = makeTitle("Адреса");
    CHG_FrameAddress = Frame(holder, "#ffffff", "#ffffff");
    SG_Address = new StringGrid(CHG_FrameAddress);
    (new QVBoxLayout(CHG_FrameAddress))->addWidget(SG_Address);
    CHG_Keys = makeTitle("Ключи");
    CHG_GridKeys = Frame(holder, "#ffffff", "#ffffff");
    SG_Keys = new StringGrid(CHG_GridKeys);
    (new QVBoxLayout(CHG_GridKeys))->addWidget(SG_Keys);
    layout->addWidget(CHG_Address);
    // Both grid frames stretch equally, so in a mode where both show they split the height.
    layout->addWidget(CHG_FrameAddress, 1);
    layout->addWidget(CHG_Keys);
    layout->addWidget(CHG_GridKeys, 1);
    return holder;
}

QWidget* TExportDlg::CreateReportFrame() {
    CHG_Report = Frame(this, "#f4f6e8", "#ffffff");
    auto* layout = new QVBoxLayout(CHG_Report);
    SL_1 = new TShadowLabel(CHG_Report);
    SL_1->fSetCaption("Дополнительная информация:"_cp);
    SL_1->setFixedHeight(20);
    MEMO_Report = new QPlainTextEdit(CHG_Report);
    MEMO_Report->setFixedHeight(90);
    // Key presses in the memo go through eventFilter first, which lets MEMO_ReportKeyPress refuse
    // them.
    MEMO_Report->installEventFilter(this);
    connect(MEMO_Report, &QPlainTextEdit::textChanged, this, &TExportDlg::MEMO_ReportChange);
    auto* counter = new QHBoxLayout;
    SL_4 = new TShadowLabel(CHG_Report);
    SL_4->fSetCaption("Осталось символов:"_cp);
    SL_4->setFixedSize(150, 20);
    SL_RestChars = new TShadowLabel(CHG_Report);
    SL_RestChars->setFixedHeight(20);
    counter->addWidget(SL_4);
    counter->addWidget(SL_RestChars, 1);
    layout->addWidget(SL_1);
    layout->addWidget(MEMO_Report);
    layout->addLayout(counter);
    return CHG_Report;
}

// Two rows of two; the buttons of the two modes share their places.
QWidget* TExportDlg::CreateButtons() {
    auto* holder = new QWidget(this);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    BTN_ExportToDevice = Button(holder, "          Записать в прибор", kExportWrite);
    BTN_PrintList = Button(holder, "          Печать списка адресов", kExportPrintList);
    BTN_ReadMemory = Button(holder, "          Прочитать память прибора", kExportReadMemory);
    BTN_Import = Button(holder, "          Импортировать ключи в базу", kExportImport);
    BTN_Import->setEnabled(false);
    BTN_ClearMemory = Button(holder, "          Очистить память прибора", kExportClearMemory);
    BTN_Cancel = Button(holder, "          Закрыть", kExportClose);
    BTN_Cancel->setToolTip(QStringLiteral("Закрыть окно"));
    // ExportToDevice and ReadMemory share cell (0,0), and PrintList and Import share (0,1).
    // PrepareMode shows only one button of each pair.
    const struct {
        TXpButton* button;
        int row, column;
    } places[] = {{BTN_ExportToDevice, 0, 0}, {BTN_ReadMemory, 0, 0},  {BTN_PrintList, 0, 1},
                  {BTN_Import, 0, 1},         {BTN_ClearMemory, 1, 0}, {BTN_Cancel, 1, 1}};
    for (const auto& place : places) {
        // Keeps a focused button from becoming the default button, so Enter does not press it.
        place.button->setAutoDefault(false);
        grid->addWidget(place.button, place.row, place.column);
    }
    connect(BTN_ExportToDevice, &QPushButton::clicked, this, &TExportDlg::ActMenu_ExportToDeviceExecute);
    connect(BTN_PrintList, &QPushButton::clicked, this, &TExportDlg::ActMenu_PrintListExecute);
    connect(BTN_ReadMemory, &QPushButton::clicked, this, &TExportDlg::BTN_ReadMemoryClick);
    connect(BTN_Import, &QPushButton::clicked, this, &TExportDlg::BTN_ImportClick);
    connect(BTN_ClearMemory, &QPushButton::clicked, this, &TExportDlg::BTN_ClearMemoryClick);
    // Close goes through reject and so through done, which holds it back while an operation runs.
    connect(BTN_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    return holder;
}

void TExportDlg::PrepareMode(DeviceDialogSource& window, bool writing) {
    SourceWindow = &window;
    writing_ = writing;
    // The report can be edited only in write mode; in read mode it shows what the device returned.
    MEMO_Report->setReadOnly(!writing);
    for (QWidget* readOnly : {static_cast<QWidget*>(CHG_Keys), static_cast<QWidget*>(CHG_GridKeys),
                              static_cast<QWidget*>(BTN_Import), static_cast<QWidget*>(BTN_ReadMemory)})
        readOnly->setVisible(!writing);
    for (QWidget* writeOnly : {static_cast<QWidget*>(BTN_PrintList), static_cast<QWidget*>(BTN_ExportToDevice),
                               static_cast<QWidget*>(CHG_Address), static_cast<QWidget*>(CHG_FrameAddress)})
        writeOnly->setVisible(writing);
    // Clearing the memo and recounting leaves the full limit shown, whichever mode comes next.
    MEMO_Report->clear();
    MEMO_ReportChange();
    if (writing) {
        setWindowTitle(QStringLiteral("Загрузка данных в прибор ORB-31"));
        // Collects the marked entries from the source window's model, with kDeviceKeyCells passed
        // as the limit for CollectMarkedEntries.
        CollectMarkedEntries(window.Model(), Entries_, kDeviceKeyCells);
        FillAddressGrid();
        if (!Entries_.empty()) {
            // Row 1 is the first entry under the header.
            SG_Address->SetTopRow(1);
            SG_Address->SetRow(1);
        }
    } else {
        setWindowTitle(QStringLiteral("Чтение памяти прибора ORB-31"));
        Entries_.clear();
        FillKeyGrid();
        // Scrolls the key grid to its first line below the fixed rows.
        SG_Keys->SetTopRow(SG_Keys->FixedRows());
    }
}

void TExportDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TExportDlg::FormActivate() {
    TMR_OnlineComPort->start();
    // Polls once at once, so the port state is shown without waiting 2 seconds for the first tick.
    TMR_OnlineComPortTimer();
}

void TExportDlg::FormClose() {
    // The timer is stopped first so that no poll can reopen the port after it is closed.
    TMR_OnlineComPort->stop();
    CommPort1.SetDTR(false);
    CommPort1.SetRTS(false);
    operations_.Bus().CloseComPort();
    config_.WriteConfig();
}

void TExportDlg::done(int result) {
    // Esc during an operation: the dialog closes once the operation is over.
    if (operationDepth_ > 0) {
        // Dialog results are 0 or more, so -1 in closeRequested_ means no close is waiting.
        closeRequested_ = result;
        return;
    }
    FormClose();
    QDialog::done(result);
}

void TExportDlg::RunOperation(const std::function<void()>& command) {
    // A counter rather than a flag, so a command run inside another command does not end the
    // waiting. Only the outermost return acts on a held close.
    ++operationDepth_;
    command();
    --operationDepth_;
    // For example, Esc during a write calls done(0), which only stores 0. When the write returns
    // with the depth back at 0, the field is reset to -1 before done(0), so the second done
    // closes.
    if (operationDepth_ == 0 && closeRequested_ >= 0) {
        const int result = closeRequested_;
        closeRequested_ = -1;
        done(result);
    }
}

bool TExportDlg::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the key press; only the memo's key presses are filtered.
    if (watched == MEMO_Report && event->type() == QEvent::KeyPress)
        return MEMO_ReportKeyPress(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// At the limit every typed character is refused, Backspace and Enter too;
// Delete, cutting and pasting are not typing.
bool TExportDlg::MEMO_ReportKeyPress(const QKeyEvent& event) {
    // Below the limit, nothing is refused. The size counts the CP1251 text with CR LF, so each
    // line break uses two of the limit.
    if (static_cast<int>(ReportText().size()) < kReportLimit) return false;
    // Ctrl, Alt and Meta combinations pass, which keeps shortcuts such as copy and paste working
    // at the limit.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const int key = event.key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) return true;
    // Any other key that yields a printable character is refused. Keys without text, such as the
    // arrows and Delete, pass.
    return !event.text().isEmpty() && event.text().at(0).isPrint();
}

void TExportDlg::MEMO_ReportChange() {
    // The caption is the limit minus the current size; a paste is not refused, so it can show a
    // number below zero.
    SL_RestChars->fSetCaption(std::to_string(kReportLimit - static_cast<int>(ReportText().size())));
}

std::string TExportDlg::ReportText() const {
    QString text = MEMO_Report->toPlainText();
    // The memo holds LF line breaks, and the device text takes CR LF.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQString(text);
}

void TExportDlg::SetReportText(const std::string& text) {
    QString shown = ToQString(text);
    // This is the reverse of ReportText, so CR LF from the device shows as single line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MEMO_Report->setPlainText(shown);
}

void TExportDlg::ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    // Goes through the hook, so a test can answer the box.
    hooks_.showMessageBox(text, caption, icon);
}

void TExportDlg::ProcessMessages() {
    // Lets events run during a device command; this is how Esc can reach done while
    // operationDepth_ is above 0.
    QCoreApplication::processEvents();
}
