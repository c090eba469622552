/*
 * Builds the device dialog (TExportDlg) against an emulated ORB-31 on port 1, with its
 * configuration in a temporary folder, a recording status line and a fake database window. Every
 * interactive step (message boxes, save-file choice, print list, printer, preview, clock) is
 * replaced by a hook that records what it was given and answers from a public field. The fields
 * are read when the hook runs, so a test can change them after the dialog exists. Members are
 * built in declaration order, and the dialog is declared last because its constructor takes the
 * earlier members and Hooks(), which captures this.
 */
#pragma once
// The device dialog on an emulated ORB-31 at COM1, serving a fake database
// window; message boxes, file dialogs, the print dialog and the preview are
// answered by the test.

#include <QDateTime>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "EmulatedSerialPort.h"
#include "SerialPortList.h"
#include "ValidateEdit.h"
#include "config.h"
#include "device_dialog_source.h"
#include "export_dialog.h"
#include "print_list_dialog.h"
#include "recording_reporter.h"
#include "string_grid.h"
#include "temp_dir.h"

class FakeDatabaseWindow : public DeviceDialogSource {
public:
    // The model reports into the same recorder as the dialog, so all messages land in one ordered
    // list.
    explicit FakeDatabaseWindow(Reporter& reporter) : model(reporter) {}
    DatabaseModel& Model() override { return model; }
    QString Caption() const override { return caption; }
    // Records how many rows existed before the change, so a test can check that the window heard
    // of it before the import appended its keys.
    void RowsChanging() override { rowsWhenChanging = model.Rows.size(); }
    void RowsChanged() override {
        ++rowsChanged;
        // Where the window lets messages run while it settles the default keys.
        if (whileSettling) whileSettling();
        model.NormalizeDefaultKeys();
    }

    DatabaseModel model;
    std::function<void()> whileSettling;
    QString caption = QStringLiteral("/home/user/Base/город.dbf");
    int rowsChanged = 0;
    // SIZE_MAX means RowsChanging was never called.
    std::size_t rowsWhenChanging = SIZE_MAX;  // told before the keys were appended
};

struct BoxShown {
    std::string text, caption;  // UTF-8
    MessageIcon icon;
};

class ExportDialogRig {
public:
    // Port 1 is added and chosen in the configuration before any test opens the dialog.
    ExportDialogRig() {
        AddEmulatedPort(ports, 1, device);
        config.ComPort = 1;
        dialog.TB_Speed->setValue(kSpeedMax);
    }
    // The body runs before any member is destroyed, so the dialog is hidden while its
    // configuration, ports and status line still exist.
    ~ExportDialogRig() { dialog.hide(); }

    ExportDlgHooks Hooks() {
        ExportDlgHooks hooks;
        hooks.showMessageBox = [this](const std::string& text, const std::string& caption, MessageIcon icon) {
            // The dialog passes CP1251 text; it is stored as UTF-8 so tests can compare it with
            // literals.
            boxes.push_back({cp1251::ToUtf8(text), cp1251::ToUtf8(caption), icon});
        };
        hooks.chooseSaveFile = [this](const QString&, const QString& filter, const QString&) {
            filters.push_back(filter);
            // Returns whatever saveAs holds at call time.
            return saveAs;
        };
        hooks.runPrintListDlg = [this](TPrintListDlg& shown) {
            printCaptions.push_back(shown.windowTitle());
            // Fills in the copy count before answering, so the dialog reads it from the edit as if
            // it had been typed.
            shown.ED_NumCopy->fSetText(copies);
            return printAnswer;
        };
        hooks.preparePrinter = [this](QPrinter& printer) {
            // Printing goes to a PDF file in the temporary folder instead of a printer.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printedPdf);
        };
        hooks.runPreview = [this](QPrintPreviewDialog& preview) {
            if (onPreview) onPreview(preview);
        };
        // A fixed clock keeps any time stamp the dialog prints the same on every run.
        hooks.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30)); };
        return hooks;
    }

    // The status-line texts, UTF-8, in order.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : status.messages) texts.push_back(cp1251::ToUtf8(m.text));
        return texts;
    }
    // Returns an empty string when nothing has been reported yet.
    std::string LastMessage() const { return status.messages.empty() ? "" : cp1251::ToUtf8(status.Last().text); }
    Orb31Emulator::Memory Image() {
        // Image returns a Memory by value, so the snapshot does not follow later writes to the
        // device.
        return device->Access([](Orb31Emulator& e) { return e.Contents(); });
    }
    void SetImage(const Orb31Emulator::Memory& memory) {
        // Replaces the whole device memory in one access.
        device->Access([&](Orb31Emulator& e) { e.Contents() = memory; });
    }
    // A grid line's texts, UTF-8.
    static std::vector<std::string> Line(const StringGrid& grid, int row) {
        std::vector<std::string> texts;
        // Cell takes the column first, then the row.
        for (int c = 0; c < grid.ColCount(); ++c) texts.push_back(cp1251::ToUtf8(grid.Cell(c, row)));
        return texts;
    }
    void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TempDir dir;
    CfgClass config{dir.Path()};
    RecordingReporter status;
    FakeDatabaseWindow window{status};
    // Starts with no ports; the constructor and tests add emulated ones with AddEmulatedPort.
    platform::SerialPortList ports{"", ""};
    std::shared_ptr<EmulatedDevice> device = std::make_shared<EmulatedDevice>();
    TPrintListDlg printList;
    std::vector<BoxShown> boxes;
    std::vector<QString> filters, printCaptions;
    std::string saveAs;
    std::string copies = "1";
    int printAnswer = QDialog::Accepted;
    QString printedPdf = QString::fromStdString(dir.File("printed.pdf"));
    std::function<void(QPrintPreviewDialog&)> onPreview;
    // Declared last so that everything it is given exists before it is built.
    TExportDlg dialog{config, status, ports, printList, Hooks()};
};
