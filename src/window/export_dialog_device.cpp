// The device dialog's side of the device commands: its controls as the
// commands drive them, the port poll and the commands' handlers.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

#include "ComboBoxPng.h"
#include "Cp1251.h"
#include "GradientCheck.h"
#include "PngCheckBox.h"
#include "XpButton.h"
#include "config.h"
#include "device_dialog_source.h"
#include "device_import.h"
#include "export_dialog.h"
#include "qt_text.h"
#include "reporter.h"
#include "string_grid.h"

using namespace cp1251_literals;

// The port choice, the busy cursor, the progress frame and the poll, as both
// kinds of operation switch them. The verification starts an operation inside
// the write's, so the cursor is set once however often it is asked.
void TExportDlg::ShowOperating(bool on) {
    CB_ComPorts->setEnabled(!on);
    if (on != busyCursor_) {
        busyCursor_ = on;
        if (on)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    CHG_DeviceStatus->setVisible(on);
    if (on)
        TMR_OnlineComPort->stop();
    else
        TMR_OnlineComPort->start();
}

int TExportDlg::SpeedPosition() const {
    return TB_Speed->value();
}

std::string TExportDlg::PortChoiceText() const {
    return FromQString(CB_ComPorts->currentText());
}

void TExportDlg::UsePort(int number) {
    config_.ComPort = number;
}

void TExportDlg::EnableWriteControls(bool on) {
    ShowOperating(!on);
    for (QWidget* control :
         {static_cast<QWidget*>(BTN_PrintList), static_cast<QWidget*>(BTN_Cancel), static_cast<QWidget*>(SG_Address),
          static_cast<QWidget*>(BTN_ExportToDevice), static_cast<QWidget*>(BTN_ClearMemory),
          static_cast<QWidget*>(MEMO_Report), static_cast<QWidget*>(TB_Speed), static_cast<QWidget*>(BTN_ReadMemory)})
        control->setEnabled(on);
    ActMenu_ExportToDevice->setEnabled(on);
    // Nothing to import without keys.
    BTN_Import->setEnabled(on && !Entries_.empty());
}

void TExportDlg::EnableReadControls(bool on) {
    ShowOperating(!on);
    BTN_Import->setEnabled(on && !Entries_.empty());
    for (QWidget* control :
         {static_cast<QWidget*>(BTN_Cancel), static_cast<QWidget*>(SG_Keys), static_cast<QWidget*>(BTN_ReadMemory),
          static_cast<QWidget*>(BTN_ClearMemory), static_cast<QWidget*>(MEMO_Report), static_cast<QWidget*>(TB_Speed)})
        control->setEnabled(on);
    if (on) SG_Keys->setFocus();
}

void TExportDlg::ShowDeviceStatus(const std::string& text, const std::string& gradientEnd) {
    LB_DeviceStatus->setText(ToQString(text));
    CHG_DeviceStatus->fSetColorHTMLEnd(gradientEnd);
}

void TExportDlg::StartProgress(int maximum) {
    PB_DeviceStatus->setRange(0, maximum);
    PB_DeviceStatus->setValue(0);
}

void TExportDlg::SetProgressMaximum(int maximum) {
    PB_DeviceStatus->setMaximum(maximum);
}

void TExportDlg::StepProgress() {
    PB_DeviceStatus->setValue(std::min(PB_DeviceStatus->value() + 1, PB_DeviceStatus->maximum()));
}

void TExportDlg::FillProgress() {
    PB_DeviceStatus->setValue(PB_DeviceStatus->maximum());
}

void TExportDlg::TMR_OnlineComPortTimer() {
    const std::vector<SerialRecord> before = Ports_;
    Ports_ = operations_.PollPorts(portList_);
    if (PortChoiceOutdated(before, Ports_)) RefillPortChoice();
}

void TExportDlg::RefillPortChoice() {
    const PortChoice choice = MakePortChoice(Ports_, config_.ComPort);
    CB_ComPorts->clear();
    for (const auto& item : choice.items) CB_ComPorts->addItem(ToQString(item));
    CB_ComPorts->fSetListIndexesPng(choice.pictures);
    CB_ComPorts->setCurrentIndex(choice.selected);
    CHB_ComOnLine->fSetChecked(choice.online);
}

void TExportDlg::ActMenu_ExportToDeviceExecute() {
    if (!writing_) return;
    RunOperation([this] { operations_.WriteEntries(Entries_); });
}

void TExportDlg::BTN_ClearMemoryClick() {
    RunOperation([this] { operations_.ClearMemory(); });
}

void TExportDlg::BTN_ReadMemoryClick() {
    RunOperation([this] {
        operations_.ReadKeys(Entries_);
        FillKeyGrid();
    });
}

void TExportDlg::BTN_ImportClick() {
    if (SourceWindow) {
        // Settling the default keys of a large database lets messages run: a
        // second import, a read or a close started meanwhile would reach rows
        // that are being reordered.
        TMR_OnlineComPort->stop();
        setEnabled(false);
        SourceWindow->RowsChanging();
        const int imported = ImportDeviceKeys(SourceWindow->Model(), Entries_);
        if (imported > 0) {
            status_.ShowSystemMessage("Импортировано "_cp + std::to_string(imported) + " ключей"_cp, "",
                                      kMessageSuccess);
            SourceWindow->RowsChanged();
        }
        setEnabled(true);
    }
    accept();
}
