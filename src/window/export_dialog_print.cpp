// Printing and previewing the address list from the device dialog.
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include "Cp1251.h"
#include "address_list_report.h"
#include "device_dialog_source.h"
#include "export_dialog.h"
#include "print_list_dialog.h"
#include "qt_text.h"
#include "reporter.h"

using namespace cp1251_literals;

namespace {

// The first letter of "cписка" is the Latin c, as the program has always shown it.
constexpr const char* kNothingToPrint = "Нет данных для печати cписка адресов!";
// Prints and previews the address list built from Entries_ and the source window's caption, taking
// the printer and copy count from the shared print-list dialog. It also adds a PDF export button
// to the preview's tool bar. An empty list and any failure are reported on the status line.
constexpr int kMinCopies = 1;

}  // namespace

void TExportDlg::ActMenu_PrintListExecute() {
    if (Entries_.empty()) {
        status_.ShowSystemMessage(cp1251::FromUtf8(kNothingToPrint), "", kMessageInfo);
        return;
    }
    // The print-list dialog is shared, so its title is set each time before it runs.
    printList_.setWindowTitle(QStringLiteral("Печать Списка адресов"));
    const int result = hooks_.runPrintListDlg(printList_);
    const int copies = printList_.Copies();
    if (result != QDialog::Accepted) return;
    // The copy field accepts 0, and a count of 0 prints nothing.
    if (copies < kMinCopies) return;
    QPrinter printer(QPrinter::HighResolution);
    SelectPrinter(printer, printList_.PrinterItem());
    hooks_.preparePrinter(printer);
    const AddressListDocument document =
        MakeAddressList(Entries_, SourceWindow ? SourceWindow->Caption() : QString(), hooks_.now());
    if (!PrintAddressListOn(printer, document, copies))
        status_.ShowSystemMessage("Ошибка при печати отчета 'Печать Списка адресов'!"_cp, "", kMessageError);
}

void TExportDlg::ActMenu_PreviewExecute() {
    if (Entries_.empty()) {
        status_.ShowSystemMessage(cp1251::FromUtf8(kNothingToPrint), "", kMessageInfo);
        return;
    }
    const AddressListDocument document =
        MakeAddressList(Entries_, SourceWindow ? SourceWindow->Caption() : QString(), hooks_.now());
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    // Starts true and is ANDed with every paint, so a single failed repaint among several is still
    // reported after the preview closes.
    bool painted = true;
    // The lambda holds references to locals; the connection ends when `preview`, a local of this
    // function, is destroyed, so they are never used after it returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&document, &painted](QPrinter* target) { painted = PaintAddressList(*target, document) && painted; });
    // If the preview has no tool bar, no PDF button is added.
    if (QToolBar* tools = preview.findChild<QToolBar*>()) {
        tools->addSeparator();
        QAction* pdf = tools->addAction(QStringLiteral("Экспорт в PDF"));
        pdf->setObjectName(QStringLiteral("ExportPdf"));
        connect(pdf, &QAction::triggered, &preview, [this, &document] { ExportListPdf(document); });
    }
    hooks_.runPreview(preview);
    if (!painted) status_.ShowSystemMessage("Ошибка при построении отчета"_cp, "", kMessageError);
}

void TExportDlg::ExportListPdf(const AddressListDocument& document) {
    const std::string path =
        hooks_.chooseSaveFile(QStringLiteral("Экспорт в PDF"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    // An empty path means the choice was cancelled.
    if (path.empty()) return;
    QString error;
    // The path goes to Qt as UTF-8, and a failure message carries both the path and the writer's
    // error text.
    if (WriteAddressListPdf(document, QString::fromStdString(path), error))
        status_.ShowSystemMessage("Список адресов записан в файл"_cp, cp1251::FromUtf8(path), kMessageSuccess);
    else
        status_.ShowSystemMessage("Ошибка при записи файла!"_cp, cp1251::FromUtf8(path) + " " + FromQString(error),
                                  kMessageError);
}
