#pragma once
// TExportDlg: the modal dialog through which a database window works with the
// ORB-31. Write mode shows the addresses whose default keys go into the
// device, writes them with the report text and verifies them, and prints
// their list; read mode reads the device memory, shows the keys and the text
// and imports the keys into the database. Both find the device on ports 1 and
// 2 every 2 seconds and clear its memory. Made once at start-up and reused;
// the commands themselves are DeviceOperations, the dialog is their controls.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommPort.h"
#include "DevicePorts.h"
#include "device_controls.h"
#include "device_operations.h"
#include "painters.h"
#include "records.h"

class CfgClass;
struct AddressListDocument;
class DeviceDialogSource;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrintPreviewDialog;
class QPrinter;
class QProgressBar;
class QSlider;
class QTimer;
class Reporter;
class StringGrid;
class TComboBoxPng;
class TGradientCheck;
class TPngCheckBox;
class TPrintListDlg;
class TShadowLabel;
class TXpButton;
namespace platform {
class SerialPortList;
}

// How the dialog reaches what a test answers instead of a user.
struct ExportDlgHooks {
    // A message box: text and caption CP1251.
    std::function<void(const std::string& text, const std::string& caption, MessageIcon icon)> showMessageBox;
    // A save dialog: title, filter and default suffix; the chosen native path, "" when cancelled.
    std::function<std::string(const QString& title, const QString& filter, const QString& suffix)> chooseSaveFile;
    // Runs the print dialog modally; its modal result.
    std::function<int(TPrintListDlg& dialog)> runPrintListDlg;
    // A printer about to print the list, set up for the chosen printer; tests may redirect it.
    std::function<void(QPrinter& printer)> preparePrinter;
    // Runs the preview window modally.
    std::function<void(QPrintPreviewDialog& preview)> runPreview;
    // The time printed on the list.
    std::function<QDateTime()> now;
};

class TExportDlg : public QDialog, private DeviceControls {
    Q_OBJECT
public:
    // `ports` is the list polled and opened; `printList` the print dialog
    // that lives beside this one. The status line is `status`.
    TExportDlg(CfgClass& config, Reporter& status, platform::SerialPortList& ports, TPrintListDlg& printList,
               ExportDlgHooks hooks = {}, QWidget* parent = nullptr);
    ~TExportDlg() override;

    // Sets the dialog up for `window`: write mode collects the marked entries.
    void PrepareMode(DeviceDialogSource& window, bool writing);
    bool WriteMode() const { return writing_; }

    // Handlers, named after the controls as the form wires them.
    void FormActivate();
    void FormClose();
    void TMR_OnlineComPortTimer();
    void ActMenu_ExportToDeviceExecute();
    void BTN_ClearMemoryClick();
    void BTN_ReadMemoryClick();
    void BTN_ImportClick();
    void ActMenu_CopyClipboardExecute();
    void ActMenu_SaveToFileExecute();
    void ActMenu_CopyClipboardKeysExecute();
    void ActMenu_SaveToFileKeysExecute();
    void ActMenu_PrintListExecute();
    void ActMenu_PreviewExecute();
    void MEMO_ReportChange();

    void FillAddressGrid();
    void FillKeyGrid();
    void RefillPortChoice();

    const std::vector<BaseRecord>& Entries() const { return Entries_; }
    const std::vector<SerialRecord>& Ports() const { return Ports_; }
    DeviceOperations& Operations() { return operations_; }
    bool OperationRunning() const { return operationDepth_ > 0; }

    // The report text as the device gets it: CP1251, line breaks as CR LF.
    std::string ReportText() const override;

    // Controls of the form.
    TGradientCheck* CHG_Com = nullptr;
    TPngCheckBox* CHB_ComOnLine = nullptr;
    QLabel* LB_1 = nullptr;
    QLabel* LB_2 = nullptr;
    TComboBoxPng* CB_ComPorts = nullptr;
    QSlider* TB_Speed = nullptr;
    TGradientCheck* CHG_DeviceStatus = nullptr;
    QLabel* LB_DeviceStatus = nullptr;
    QProgressBar* PB_DeviceStatus = nullptr;
    TGradientCheck* CHG_Address = nullptr;
    TGradientCheck* CHG_FrameAddress = nullptr;
    StringGrid* SG_Address = nullptr;
    TGradientCheck* CHG_Keys = nullptr;
    TGradientCheck* CHG_GridKeys = nullptr;
    StringGrid* SG_Keys = nullptr;
    TGradientCheck* CHG_Report = nullptr;
    TShadowLabel* SL_1 = nullptr;
    QPlainTextEdit* MEMO_Report = nullptr;
    TShadowLabel* SL_4 = nullptr;
    TShadowLabel* SL_RestChars = nullptr;
    TXpButton* BTN_ExportToDevice = nullptr;
    TXpButton* BTN_PrintList = nullptr;
    TXpButton* BTN_ReadMemory = nullptr;
    TXpButton* BTN_Import = nullptr;
    TXpButton* BTN_ClearMemory = nullptr;
    TXpButton* BTN_Cancel = nullptr;
    QTimer* TMR_OnlineComPort = nullptr;
    QMenu* PM_AddressGridMenu = nullptr;
    QMenu* PM_KeysGridMenu = nullptr;
    QAction* ActMenu_CopyClipboard = nullptr;
    QAction* ActMenu_SaveToFile = nullptr;
    QAction* ActMenu_PrintList = nullptr;
    QAction* ActMenu_Preview = nullptr;
    QAction* ActMenu_ExportToDevice = nullptr;
    QAction* ActMenu_CopyClipboardKeys = nullptr;
    QAction* ActMenu_SaveToFileKeys = nullptr;

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreatePortFrame();
    QWidget* CreateGridFrames();
    QWidget* CreateReportFrame();
    QWidget* CreateButtons();
    void CreateMenus();
    void SetUpAddressGrid();
    void SetUpKeyGrid();
    void SG_AddressDrawCell(int col, int row, QPainter& canvas, const QRect& rect, unsigned state);
    void SG_KeysDrawCell(int col, int row, QPainter& canvas, const QRect& rect, unsigned state);
    void GridMouseDown(StringGrid& grid, QMenu& menu, Qt::MouseButton button, int x, int y);
    void SaveGrid(const StringGrid& grid);
    bool MEMO_ReportKeyPress(const QKeyEvent& event);
    void ShowOperating(bool on);
    // "Экспорт в PDF" of the preview: a file dialog, then the list as a PDF file.
    void ExportListPdf(const AddressListDocument& document);
    // Runs a device command; a close asked for meanwhile comes after it.
    void RunOperation(const std::function<void()>& command);

    // DeviceControls.
    int SpeedPosition() const override;
    std::string PortChoiceText() const override;
    void UsePort(int number) override;
    void EnableWriteControls(bool on) override;
    void EnableReadControls(bool on) override;
    void ShowDeviceStatus(const std::string& text, const std::string& gradientEnd) override;
    void StartProgress(int maximum) override;
    void SetProgressMaximum(int maximum) override;
    void StepProgress() override;
    void FillProgress() override;
    void SetReportText(const std::string& text) override;
    void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    void ProcessMessages() override;

    CfgClass& config_;
    Reporter& status_;
    platform::SerialPortList& portList_;
    TPrintListDlg& printList_;
    ExportDlgHooks hooks_;
    TCommPort CommPort1;
    DeviceOperations operations_;

    // Background colour and font (with its colour) of each grid column.
    std::array<CellStyle, 5> AddressColStyles;
    std::array<CellStyle, 2> KeyColStyles;

    std::vector<BaseRecord> Entries_;
    std::vector<SerialRecord> Ports_;
    DeviceDialogSource* SourceWindow = nullptr;
    bool writing_ = true;
    int operationDepth_ = 0;
    bool busyCursor_ = false;
    int closeRequested_ = -1;  // a result asked for while an operation ran
};
