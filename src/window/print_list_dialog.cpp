/*
 * Builds the print dialog that picks a printer and a copy count, along with helpers that turn
 * those choices into a configured QPrinter and a printed list. FillPrinterList puts the
 * default-printer item first, and SelectPrinter maps an item back to a printer name.
 * PrintAddressListOn decides whether the printer or the painting makes the copies. The count is
 * kept as text in ED_NumCopy; Copies reads it and the arrow buttons step it between 0 and 999.
 */
#include "print_list_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Cp1251.h"
#include "GradientCheck.h"
#include "ValidateEdit.h"
#include "XpButton.h"
#include "address_list_report.h"
#include "pictures.h"
#include "text_helpers.h"

namespace {

constexpr int kClientWidth = 410;
constexpr int kClientHeight = 126;
constexpr int kMaxCopies = 999;

}  // namespace

void FillPrinterList(QComboBox& combo) {
    combo.clear();
    combo.addItem(QString::fromUtf8(kDefaultPrinterItem));
    // Printer names follow the default item, so index 0 always stands for the default printer.
    combo.addItems(QPrinterInfo::availablePrinterNames());
    combo.setCurrentIndex(0);
}

void SelectPrinter(QPrinter& printer, const QString& item) {
    // The default item becomes the system's default printer name; any other item is used as a
    // printer name unchanged.
    printer.setPrinterName(item == QString::fromUtf8(kDefaultPrinterItem) ? QPrinterInfo::defaultPrinterName() : item);
}

bool PrintAddressListOn(QPrinter& printer, const AddressListDocument& document, int copies) {
    printer.setFullPage(true);
    // Only a native-format printer that can make copies gets the count. For example, 3 copies to
    // PDF output set a copy count of 1 and paint the list three times.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        return PaintAddressList(printer, document);
    }
    printer.setCopyCount(1);
    return PaintAddressList(printer, document, copies);
}

TPrintListDlg::TPrintListDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Печать архива"));
    setFixedSize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    CHG_Frame = new TGradientCheck(this);
    CHG_Frame->fSetCheckable(false);
    CHG_Frame->fSetColorHTMLBegin("#dfe8f6");
    CHG_Frame->fSetColorHTMLEnd("#ffffff");
    auto* fields = new QGridLayout(CHG_Frame);
    CB_Printer = new QComboBox(CHG_Frame);
    ED_NumCopy = new TValidateEdit(CHG_Frame);
    // Only digits can be typed, so the count is never negative, but the field can still be empty
    // or 0.
    ED_NumCopy->fSetValidateType(vtOnlyDigits);
    ED_NumCopy->fSetText("1");
    UpDown_NumCopyUp = new QToolButton(CHG_Frame);
    UpDown_NumCopyUp->setArrowType(Qt::UpArrow);
    UpDown_NumCopyDown = new QToolButton(CHG_Frame);
    UpDown_NumCopyDown->setArrowType(Qt::DownArrow);
    connect(UpDown_NumCopyUp, &QToolButton::clicked, this, [this] { StepCopies(1); });
    connect(UpDown_NumCopyDown, &QToolButton::clicked, this, [this] { StepCopies(-1); });
    fields->addWidget(new QLabel(QStringLiteral("Принтер"), CHG_Frame), 0, 0);
    fields->addWidget(CB_Printer, 0, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Кол-во копий"), CHG_Frame), 1, 0);
    fields->addWidget(ED_NumCopy, 1, 1);
    fields->addWidget(UpDown_NumCopyUp, 1, 2);
    fields->addWidget(UpDown_NumCopyDown, 1, 3);
    fields->setColumnStretch(1, 1);
    layout->addWidget(CHG_Frame);

    auto* buttons = new QHBoxLayout;
    BTN_Ok = new TXpButton(this);
    BTN_Ok->fSetCaption("        OK");
    BTN_Ok->fSetPngPicture(LoadPicture(QStringLiteral("ok"), 24));
    BTN_Ok->fSetModalResult(mrOk);
    BTN_Cancel = new TXpButton(this);
    BTN_Cancel->fSetCaption(cp1251::FromUtf8("        Отмена"));
    BTN_Cancel->fSetPngPicture(LoadPicture(QStringLiteral("cancel"), 24));
    BTN_Cancel->fSetModalResult(mrCancel);
    buttons->addStretch(1);
    buttons->addWidget(BTN_Ok);
    buttons->addWidget(BTN_Cancel);
    layout->addLayout(buttons);
    // The printer list is read once, when the dialog is created.
    FillPrinterList(*CB_Printer);
}

int TPrintListDlg::Copies() const {
    // An empty or unparsable field counts as 1 copy; "0" gives 0, which the print command then
    // refuses.
    return StrToIntDef(ED_NumCopy->Text(), 1);
}

QString TPrintListDlg::PrinterItem() const {
    return CB_Printer->currentText();
}

void TPrintListDlg::StepCopies(int by) {
    // Here an unparsable field counts as 0, then the step is applied and clamped to 0..999: an
    // empty field plus up gives "1", "999" plus up stays "999", and "0" minus one stays "0".
    ED_NumCopy->fSetText(std::to_string(std::clamp(StrToIntDef(ED_NumCopy->Text(), 0) + by, 0, kMaxCopies)));
}
