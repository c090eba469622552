/*
 * A modal dialog for adding or editing address rows and their keys, with the street and its choice
 * list, house, corpus and entrance, a hex key and a comment each on its own coloured panel.
 * PrepareDialog records the owner that supplies streets and takes rows, picks the shown panels
 * through LookOf, and fills the fields for the mode. An event filter on the dialog and every child
 * created before it lets FormKeyDown take Enter and Esc first, and sends house-field keys through
 * HouseFieldKey. Add appends a row and keeps the dialog open for the next, while Ok and Cancel
 * close it with mrOk or mrCancel.
 */
#include "add_streets_dialog.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "Cp1251.h"
#include "ExtMaskEdit.h"
#include "GradientCheck.h"
#include "ValidateEdit.h"
#include "XpButton.h"
#include "control_types.h"
#include "pictures.h"
#include "qt_text.h"
#include "text_helpers.h"

using namespace cp1251_literals;

namespace {

// The fixed dialog width; each panel spans it less a margin on both sides.
constexpr int kWidth = 471;
constexpr int kMargin = 8;
constexpr int kPanelHeight = 56;
constexpr int kFieldLeft = 44;  // right of the panel's picture
constexpr int kLabelTop = 3;
constexpr int kFieldTop = 22;
constexpr int kFieldHeight = 26;
constexpr int kButtonSize = 40;
constexpr int kPictureSize = 32;
constexpr int kStreetsDropDown = 24;
constexpr int kHouseLength = 8;
constexpr int kNumberLength = 8;
constexpr int kReportLength = 128;
constexpr char kNewKeyText[] = "CR00000000000001";  // the check byte is put in by the key entry

// Sized in pixels to match the dialog's fixed pixel geometry.
QFont DialogFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A non-checkable rounded panel shading from the colour to white, with a centred picture. It is
// placed at the top margin, and LayoutDialog later moves it to its row.
TGradientCheck* Panel(QWidget* parent, std::string_view color, const char* picture) {
    auto* panel = new TGradientCheck(parent);
    panel->fSetCheckable(false);
    panel->fSetRound(true);
    panel->fSetColorHTMLBegin(color);
    panel->fSetColorHTMLEnd("#FFFFFF");
    panel->fSetPngAlign(paCenter);
    panel->fSetPngPicture(LoadPicture(QString::fromLatin1(picture), kPictureSize));
    panel->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kPanelHeight);
    return panel;
}

QLabel* PanelLabel(QWidget* panel, const QString& text, int left) {
    auto* label = new QLabel(text, panel);
    label->setFont(DialogFont(13, true));
    label->setGeometry(left, kLabelTop, 120, 18);
    return label;
}

QLineEdit* HouseEdit(QWidget* panel, int left) {
    auto* edit = new QLineEdit(panel);
    edit->setFont(DialogFont(13, false));
    edit->setGeometry(left, kFieldTop, 110, kFieldHeight);
    // Only typed characters that pass the house rule go in.
    edit->setAcceptDrops(false);
    return edit;
}

TXpButton* Button(QWidget* parent, const QString& hint, const char* picture) {
    auto* button = new TXpButton(parent);
    button->setToolTip(hint);
    button->fSetPngPicture(LoadPicture(QString::fromLatin1(picture), kPictureSize));
    button->fSetPngAlign(paCenter);
    button->resize(kButtonSize, kButtonSize);
    return button;
}

// The control character a Ctrl+letter types, or 0.
char ControlCharacter(const QKeyEvent& event) {
    if (!(event.modifiers() & Qt::ControlModifier)) return 0;
    const int key = event.key();
    return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>(key - Qt::Key_A + 1) : 0;
}

}  // namespace

// Panels and buttons are created before the filter goes on, since only widgets existing then get
// it. look_ is built from the default mode and an empty row so the first layout is valid before
// PrepareDialog.
TAddStreetsDlg::TAddStreetsDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setModal(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    CreatePanels();
    CreateButtons();
    // The dialog sees its fields' keys first, as a form with key preview does.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    look_ = LookOf(mode_, BaseRecord());
    ResetDialogFields();
    LayoutDialog();
}

void TAddStreetsDlg::CreatePanels() {
    CHG_Street = Panel(this, "#FFC98D", "street");
    LB_Street = PanelLabel(CHG_Street, QStringLiteral("Улица"), kFieldLeft);
    CB_Streets = new QComboBox(CHG_Street);
    CB_Streets->setEditable(true);
    // A typed street is not added to the list.
    CB_Streets->setInsertPolicy(QComboBox::NoInsert);
    CB_Streets->setMaxVisibleItems(kStreetsDropDown);
    // The street box completes nothing by itself: a typed street is taken as typed.
    CB_Streets->setCompleter(nullptr);
    CB_Streets->setFont(DialogFont(13, false));
    CB_Streets->setGeometry(kFieldLeft, kFieldTop, 400, kFieldHeight);

    CHG_House = Panel(this, "#FFC98D", "house");
    PanelLabel(CHG_House, QStringLiteral("Дом"), kFieldLeft);
    PanelLabel(CHG_House, QStringLiteral("Корпус"), kFieldLeft + 120);
    PanelLabel(CHG_House, QStringLiteral("Подъезд"), kFieldLeft + 240);
    ED_House = HouseEdit(CHG_House, kFieldLeft);
    ED_House->setMaxLength(kHouseLength);
    ED_Corpus = HouseEdit(CHG_House, kFieldLeft + 120);
    ED_Entrance = HouseEdit(CHG_House, kFieldLeft + 240);
    for (QLineEdit* edit : {ED_Corpus, ED_Entrance}) {
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setMaxLength(kNumberLength);  // as many digits as the file's field holds
    }

    CHG_Keys = Panel(this, "#C0DCC0", "key");
    PanelLabel(CHG_Keys, QStringLiteral("Ключ"), kFieldLeft);
    ME_KeyHex = new TExtMaskEdit(CHG_Keys);
    ME_KeyHex->fSetMaskType(msKeyHex8b);
    ME_KeyHex->fSetEditMask("XX HH HH HH HH HH HH HH");
    ME_KeyHex->fSetText("0000000000000000");
    ME_KeyHex->fSetBeginCaretPos(10);
    ME_KeyHex->fSetEndCaretPos(20);
    QFont keyFont(QStringLiteral("Courier New"));
    keyFont.setPixelSize(21);
    keyFont.setBold(true);
    ME_KeyHex->setFont(keyFont);
    ME_KeyHex->setGeometry(kFieldLeft, kFieldTop - 1, 305, 29);

    CHG_Report = Panel(this, "#86BEFB", "comment");
    PanelLabel(CHG_Report, QStringLiteral("Комментарий"), kFieldLeft);
    ED_Report = new TValidateEdit(CHG_Report);
    ED_Report->setMaxLength(kReportLength);
    ED_Report->setFont(DialogFont(13, false));
    ED_Report->setGeometry(kFieldLeft, kFieldTop, 400, kFieldHeight);
}

void TAddStreetsDlg::CreateButtons() {
    BTN_Add = Button(this, QStringLiteral("Добавить адрес, ключ (Ctrl+Enter)"), "add");
    BTN_Ok = Button(this, QStringLiteral("Добавить информацию и выйти (Enter)"), "ok");
    BTN_Cancel = Button(this, QStringLiteral("Закрыть окно (Esc)"), "cancel");
    connect(BTN_Add, &QPushButton::clicked, this, &TAddStreetsDlg::BTN_AddClick);
    connect(BTN_Ok, &QPushButton::clicked, this, &TAddStreetsDlg::BTN_OkClick);
    connect(BTN_Cancel, &QPushButton::clicked, this, &TAddStreetsDlg::BTN_CancelClick);
}

// Fields are reset and the street list refreshed before the mode fills them. FillStreetChoice then
// finds the street box empty. The key modes take the row's street as stored, and the edit and
// rename modes take the list's spelling, which is empty when the street is not listed. Adding an
// address leaves the street empty. Corpus and entrance are written as plain numbers, 0 included.
void TAddStreetsDlg::PrepareDialog(AddressDialogOwner& owner, AddressDialogMode mode, const BaseRecord& row) {
    owner_ = &owner;
    mode_ = mode;
    look_ = LookOf(mode, row);
    ResetDialogFields();
    FillStreetChoice();
    renamedStreet_.clear();
    if (mode == AddressDialogMode::kAddKey || mode == AddressDialogMode::kEditKey) {
        // Hidden, these fields hold the row's own address: a key added goes to that address, whatever
        // other spelling of its street the choice may list first.
        CB_Streets->setEditText(ToQString(row.Street));
    } else if (mode != AddressDialogMode::kAddAddress) {
        SetStreetText(row.Street);
    }
    if (mode != AddressDialogMode::kAddAddress && mode != AddressDialogMode::kRenameStreet) {
        ED_House->setText(ToQString(row.House));
        ED_Corpus->setText(QString::number(row.Corpus));
        ED_Entrance->setText(QString::number(row.Entrance));
    }
    switch (mode) {
        case AddressDialogMode::kAddAddress:
        case AddressDialogMode::kAddKey:
            ME_KeyHex->fSetText(kNewKeyText);
            break;
        case AddressDialogMode::kEditKey:
            ED_Report->fSetText(row.Report);
            ME_KeyHex->fSetText(row.KeyHex);
            break;
        case AddressDialogMode::kRenameStreet:
            renamedStreet_ = row.Street;
            LB_Street->setText(QStringLiteral("Улицу"));
            break;
        case AddressDialogMode::kEditAddress:
            break;
    }
    setWindowTitle(ToQString(look_.caption));
    // Laid out last, since look_ may have changed which panels show.
    LayoutDialog();
}

void TAddStreetsDlg::ResetDialogFields() {
    CB_Streets->setEditText(QString());
    // Cast so that all four fields share one element type in the list.
    for (QLineEdit* edit : {ED_House, ED_Corpus, ED_Entrance, static_cast<QLineEdit*>(ED_Report)}) edit->clear();
    ME_KeyHex->fSetText("");
    LB_Street->setText(QStringLiteral("Улица"));
}

// Keeps what was typed, and rebuilds the list only when the owner's list differs from the copy in
// choice_. It then picks the typed street again by a case-insensitive match, so a street not on
// the list is emptied. Without an owner the list is empty.
void TAddStreetsDlg::FillStreetChoice() {
    const std::string typed = FromQString(CB_Streets->currentText());
    const std::vector<std::string> none;
    const std::vector<std::string>& streets = owner_ ? owner_->StreetChoice() : none;
    // A large database has thousands of streets, and an add mostly leaves them as they were.
    if (streets != choice_) {
        choice_ = streets;
        CB_Streets->clear();
        QStringList items;
        items.reserve(static_cast<qsizetype>(streets.size()));
        for (const std::string& street : streets) items.append(ToQString(street));
        CB_Streets->addItems(items);
    }
    SetStreetText(typed);
}

void TAddStreetsDlg::SetStreetText(const std::string& street) {
    // The choice's spelling of the street, or nothing when it has none.
    const int index = owner_ ? FindStreetIgnoringCase(owner_->StreetChoice(), street) : -1;
    // An index of -1 clears the current item as well as the text.
    CB_Streets->setCurrentIndex(index);
    CB_Streets->setEditText(index >= 0 ? CB_Streets->itemText(index) : QString());
}

// Panel tops and dialog height come from LayoutAddressDialog. Buttons go right to left: Cancel at
// the right margin, then Ok, then Add when shown, a margin apart. With width 471 and margin 8 they
// sit at x 423, 375 and 327.
void TAddStreetsDlg::LayoutDialog() {
    TGradientCheck* const panels[kPanelCount] = {CHG_Street, CHG_House, CHG_Keys, CHG_Report};
    const AddressDialogLayout layout = LayoutAddressDialog(look_.panels);
    for (int i = 0; i < kPanelCount; ++i) {
        panels[i]->fSetVisible(look_.panels[i]);
        if (look_.panels[i]) panels[i]->move(kMargin, layout.panelTop[i]);
    }
    BTN_Add->setVisible(look_.addShown);
    int right = kWidth - kMargin;
    for (TXpButton* button : {BTN_Cancel, BTN_Ok, BTN_Add}) {
        if (button == BTN_Add && !look_.addShown) continue;
        right -= kButtonSize;
        button->move(right, layout.buttonsTop);
        right -= kMargin;
    }
    setFixedSize(kWidth, layout.height);
}

BaseRecord TAddStreetsDlg::DialogRow() const {
    BaseRecord row;
    row.Street = FromQString(CB_Streets->currentText());
    row.House = FromQString(ED_House->text());
    // Empty or non-numeric text gives 0.
    row.Corpus = StrToIntDef(FromQString(ED_Corpus->text()), 0);
    row.Entrance = StrToIntDef(FromQString(ED_Entrance->text()), 0);
    row.KeyHex = ME_KeyHex->Text();
    row.Report = ED_Report->Text();
    return row;
}

bool TAddStreetsDlg::AppendDialogRow() {
    if (!owner_) return false;
    const BaseRecord row = DialogRow();
    // A duplicate is not appended and the call reports false, as it does without an owner.
    if (owner_->IsDuplicateRow(row, false)) return false;
    owner_->AppendRow(row);
    return true;
}

void TAddStreetsDlg::BTN_OkClick() {
    // Enter leaves the street box as surely as a click elsewhere.
    if (CB_Streets->hasFocus()) CB_StreetsExit();
    done(mrOk);
}

void TAddStreetsDlg::BTN_CancelClick() {
    done(mrCancel);
}

void TAddStreetsDlg::reject() {
    BTN_CancelClick();
}

void TAddStreetsDlg::BTN_AddClick() {
    if (!owner_) return;
    if (CB_Streets->hasFocus()) CB_StreetsExit();
    // The row is built before appending, so the owner is told about the same row whether or not it
    // went in.
    const BaseRecord row = DialogRow();
    const bool appended = AppendDialogRow();
    owner_->RowAddedByDialog(row, appended);
    // The street stays, so that the next address of the street follows; hidden, it keeps the address
    // of the next key exactly as it is.
    if (CB_Streets->isVisibleTo(this)) FillStreetChoice();
    for (QLineEdit* edit : {ED_House, ED_Corpus, ED_Entrance, static_cast<QLineEdit*>(ED_Report)})
        if (edit->isVisibleTo(this)) edit->clear();
    if (ME_KeyHex->isVisibleTo(this)) ME_KeyHex->fSetText(kNewKeyText);
    if (CB_Streets->isVisibleTo(this)) {
        CB_Streets->setFocus(Qt::OtherFocusReason);
    } else {
        // Entered afresh, the key entry puts its caret where typing a key begins.
        ME_KeyHex->clearFocus();
        ME_KeyHex->setFocus(Qt::OtherFocusReason);
    }
}

// Replaces the typed street with the stored spelling that matches it without regard to case. A
// street not on the list stays as typed. In a rename, a match with the street being renamed also
// keeps the typed letters.
void TAddStreetsDlg::CB_StreetsExit() {
    if (!owner_) return;
    const std::string typed = FromQString(CB_Streets->currentText());
    const std::vector<std::string>& streets = owner_->StreetChoice();
    const int index = FindStreetIgnoringCase(streets, typed);
    // A rename onto its own street in other letters corrects the letters; anything else joins the stored spelling.
    if (index < 0 || streets[static_cast<std::size_t>(index)] == renamedStreet_) return;
    CB_Streets->setEditText(ToQString(streets[static_cast<std::size_t>(index)]));
}

void TAddStreetsDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the window that owns it.
    if (QWidget* owner = parentWidget())
        move(owner->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    FormActivate();
}

// Gives focus to the first visible, enabled field among street, house, key and comment, in that
// order.
void TAddStreetsDlg::FormActivate() {
    for (QWidget* field : {static_cast<QWidget*>(CB_Streets), static_cast<QWidget*>(ED_House),
                           static_cast<QWidget*>(ME_KeyHex), static_cast<QWidget*>(ED_Report)}) {
        if (field->isVisibleTo(this) && field->isEnabled()) {
            field->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

bool TAddStreetsDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Drop-down lists are windows of their own: their keys are theirs.
    if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
    // The combo box and its inner line edit both report focus loss, so either one counts as
    // leaving the street. Focus moving to the drop-down does not count, and false lets the widget
    // still handle the event.
    if (event->type() == QEvent::FocusOut && (watched == CB_Streets || watched == CB_Streets->lineEdit())) {
        // Not while closing: the owner's command reads the fields as they were left.
        if (isVisible() && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) CB_StreetsExit();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto& key = *static_cast<QKeyEvent*>(event);
    // Enter and Esc are taken from every field before any field rule runs.
    if (FormKeyDown(key)) return true;
    for (QLineEdit* field : {ED_House, ED_Corpus, ED_Entrance})
        if (watched == field) return ED_HouseKeyPress(*field, key);
    return false;
}

// Ctrl+Enter adds only while Add is shown; otherwise it is swallowed and does nothing.
bool TAddStreetsDlg::FormKeyDown(QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!(event.modifiers() & Qt::ControlModifier))
                BTN_OkClick();
            else if (BTN_Add->isVisibleTo(this))
                BTN_AddClick();
            return true;
        case Qt::Key_Escape:
            BTN_CancelClick();
            return true;
        default:
            return false;
    }
}

bool TAddStreetsDlg::ED_HouseKeyPress(QLineEdit& field, QKeyEvent& event) {
    // Tab moves on, and keys without a character (arrows, Home, Delete) only move or erase.
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return false;
    char key = 0;
    if (event.matches(QKeySequence::Paste)) {
        // Paste is checked first and given Ctrl+V's code, so HouseFieldKey judges a paste by any
        // shortcut the same way.
        key = 22;  // Ctrl+V
    } else if (const char control = ControlCharacter(event)) {
        key = control;
    } else {
        const QString text = event.text();
        // Keys with no text, and DEL, go to the field unjudged.
        if (text.isEmpty() || text.front().unicode() == 127) return false;
        // A character without a code in the code page is refused with the other foreign ones.
        if (!cp1251::FromUnicode(text.front().unicode(), key)) return true;
    }
    const HouseField which = &field == ED_House    ? HouseField::kHouse
                             : &field == ED_Corpus ? HouseField::kCorpus
                                                   : HouseField::kEntrance;
    // The rule is told whether the character lands at the start: caret at 0, or a selection
    // beginning there.
    const int caret = field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
    switch (HouseFieldKey(which, key, caret == 0)) {
        case HouseKeyAction::kAccept:
            return false;
        case HouseKeyAction::kRefuse:
            return true;
        case HouseKeyAction::kToCorpus:
            // The focus moves to the next field and the key itself is swallowed.
            ED_Corpus->setFocus(Qt::TabFocusReason);
            return true;
        case HouseKeyAction::kToEntrance:
            ED_Entrance->setFocus(Qt::TabFocusReason);
            return true;
    }
    // Any action outside the four handled above refuses the key.
    return true;
}
