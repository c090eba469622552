#pragma once
// TPrintListDlg: the printer and the number of copies for the printed
// address list. Made once at start-up; the printer list is read then.

#include <QDialog>

class QComboBox;
class QPrinter;
class QToolButton;
class TGradientCheck;
class TValidateEdit;
class TXpButton;
struct AddressListDocument;

inline constexpr const char* kDefaultPrinterItem = "По умолчанию";

// The system's printers, after "По умолчанию" (the system's default printer);
// the first item selected.
void FillPrinterList(QComboBox& combo);

// The printer a CB_Printer item stands for: the default one, or the printer
// of that name.
void SelectPrinter(QPrinter& printer, const QString& item);

// Prints `copies` copies of the list. A printer that makes copies itself
// gets the count; otherwise the pages are sent that many times. False when
// the list could not be drawn on the printer.
bool PrintAddressListOn(QPrinter& printer, const AddressListDocument& document, int copies);

class TPrintListDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintListDlg(QWidget* parent = nullptr);

    // ED_NumCopy as a decimal number; 1 when it is not one.
    int Copies() const;
    QString PrinterItem() const;

    TGradientCheck* CHG_Frame = nullptr;
    QComboBox* CB_Printer = nullptr;
    TValidateEdit* ED_NumCopy = nullptr;
    QToolButton* UpDown_NumCopyUp = nullptr;
    QToolButton* UpDown_NumCopyDown = nullptr;
    TXpButton* BTN_Ok = nullptr;
    TXpButton* BTN_Cancel = nullptr;

private:
    void StepCopies(int by);
};
