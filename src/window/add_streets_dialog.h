#pragma once
// TAddStreetsDlg: the modal dialog in which addresses and keys are typed: a
// new address with its first key, a new key of an address, an address or a
// key edited, a street renamed. One for the whole run; each showing serves
// one database window, its owner, through AddressDialogOwner, and leaves its
// fields for the owner's command to read once it is closed with OK.

#include <QDialog>
#include <string>
#include <vector>

#include "address_dialog_owner.h"
#include "address_dialog_rules.h"
#include "records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TExtMaskEdit;
class TGradientCheck;
class TValidateEdit;
class TXpButton;

class TAddStreetsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAddStreetsDlg(QWidget* parent = nullptr);

    // Sets the dialog up for `owner` in `mode`, on `row` (unused for a new address).
    void PrepareDialog(AddressDialogOwner& owner, AddressDialogMode mode, const BaseRecord& row = {});
    void ResetDialogFields();
    // The owner's streets as the street box's choice; the box keeps its text
    // when a street equal but for case is among them, in that street's spelling.
    void FillStreetChoice();
    void LayoutDialog();
    // The row the fields make, added to the owner's rows unless it is a
    // duplicate (reported). True when added.
    bool AppendDialogRow();
    // The row the fields make: street, house, corpus and entrance (0 when
    // not a number), key and comment; Number 0, no flags.
    BaseRecord DialogRow() const;

    AddressDialogOwner* OwnerWindow() const { return owner_; }
    AddressDialogMode Mode() const { return mode_; }

    // Handlers, named after the controls as the form wires them.
    void BTN_OkClick();
    void BTN_CancelClick();
    void BTN_AddClick();
    void CB_StreetsExit();

    TGradientCheck* CHG_Street = nullptr;
    TGradientCheck* CHG_House = nullptr;
    TGradientCheck* CHG_Keys = nullptr;
    TGradientCheck* CHG_Report = nullptr;
    QLabel* LB_Street = nullptr;
    QComboBox* CB_Streets = nullptr;
    QLineEdit* ED_House = nullptr;
    QLineEdit* ED_Corpus = nullptr;
    QLineEdit* ED_Entrance = nullptr;
    TExtMaskEdit* ME_KeyHex = nullptr;
    TValidateEdit* ED_Report = nullptr;
    TXpButton* BTN_Add = nullptr;
    TXpButton* BTN_Ok = nullptr;
    TXpButton* BTN_Cancel = nullptr;

    // Esc and the close button cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // The dialog sees the keys of its fields first, and the street box leaving.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePanels();
    void CreateButtons();
    void FormActivate();
    bool FormKeyDown(QKeyEvent& event);
    // A key typed into the house, corpus or entrance field; true when it was handled here.
    bool ED_HouseKeyPress(QLineEdit& field, QKeyEvent& event);
    void SetStreetText(const std::string& street);

    AddressDialogOwner* owner_ = nullptr;
    AddressDialogMode mode_ = AddressDialogMode::kAddAddress;
    AddressDialogLook look_;
    std::string renamedStreet_;        // the street a rename starts from
    std::vector<std::string> choice_;  // the street box's items, CP1251
};
