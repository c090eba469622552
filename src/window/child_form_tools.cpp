// The tool panel of the database window: the marks filter, the street filter
// and the two quick searches (streets in the address grid, keys through the
// whole database).

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "Cp1251.h"
#include "GradientCheck.h"
#include "XpButton.h"
#include "child_form.h"
#include "grid_helpers.h"
#include "key_text.h"
#include "pictures.h"
#include "qt_text.h"
#include "string_grid.h"

namespace {

constexpr int kPanelHeight = 50;
constexpr int kPictureSize = 32;
constexpr int kTextLeft = 40;  // right of the panel's picture
constexpr const char* kStreetSide = "#FFC98D";
constexpr const char* kKeySide = "#C0DCC0";

TGradientCheck* ToolPanel(QWidget* parent, int width, const char* color, const char* picture, bool checkable) {
    auto* panel = new TGradientCheck(parent);
    panel->setFixedSize(width, kPanelHeight);
    panel->fSetColorHTMLBegin(color);
    panel->fSetColorHTMLEnd("#FFFFFF");
    panel->fSetPngAlign(paCenter);
    panel->fSetPngPicture(LoadPicture(QString::fromLatin1(picture), kPictureSize));
    panel->fSetCheckable(checkable);
    // A checkable panel starts unchecked: the filters are off in a new window.
    if (checkable) panel->fSetChecked(false);
    return panel;
}

QLabel* PanelLabel(TGradientCheck* panel, const QString& text) {
    auto* label = new QLabel(text, panel);
    label->setGeometry(kTextLeft, 2, panel->width() - kTextLeft - 4, 16);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLineEdit* PanelEdit(TGradientCheck* panel, int width) {
    auto* edit = new QLineEdit(panel);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    edit->setFont(font);
    edit->setGeometry(kTextLeft, 19, width, 26);
    return edit;
}

TXpButton* FindNextButton(TGradientCheck* panel) {
    auto* button = new TXpButton(panel);
    button->setGeometry(panel->width() - 36, 10, 30, 30);
    button->fSetPngAlign(paCenter);
    button->fSetPngPicture(LoadPicture(QStringLiteral("find_next"), 24));
    button->setToolTip(QStringLiteral("Найти следующую запись"));
    return button;
}

}  // namespace

void TChildForm::CreateToolsPanel() {
    PNL_Tools = new QWidget(this);
    PNL_Tools->setAutoFillBackground(true);
    QPalette palette = PNL_Tools->palette();
    palette.setColor(QPalette::Window, Qt::white);
    PNL_Tools->setPalette(palette);
    auto* row = new QHBoxLayout(PNL_Tools);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);

    CHG_FilterSelect = ToolPanel(PNL_Tools, 50, kStreetSide, "filter_marked", true);
    CHG_FilterSelect->setToolTip(QStringLiteral("Фильтр по отмеченным записям"));

    CHG_FilterStreets = ToolPanel(PNL_Tools, 283, kStreetSide, "filter_streets", true);
    PanelLabel(CHG_FilterStreets, QStringLiteral("Фильтр по улицам"));
    ED_FilterStreets = PanelEdit(CHG_FilterStreets, 283 - kTextLeft - 6);
    CHG_FilterStreets->fSetChecked(false);  // holds the label and the edit made since

    CHG_SearchStreets = ToolPanel(PNL_Tools, 307, kStreetSide, "search_streets", false);
    PanelLabel(CHG_SearchStreets, QStringLiteral("Быстрый поиск улиц"));
    ED_SearchStreets = PanelEdit(CHG_SearchStreets, 307 - kTextLeft - 42);
    BTN_SearchStreets = FindNextButton(CHG_SearchStreets);

    CHG_SearchKeys = ToolPanel(PNL_Tools, 307, kKeySide, "search_keys", false);
    PanelLabel(CHG_SearchKeys, QStringLiteral("Быстрый поиск ключей"));
    ED_SearchKeys = PanelEdit(CHG_SearchKeys, 307 - kTextLeft - 42);
    BTN_SearchKeys = FindNextButton(CHG_SearchKeys);

    for (QWidget* panel : {CHG_FilterSelect, CHG_FilterStreets, CHG_SearchStreets, CHG_SearchKeys})
        row->addWidget(panel);
    row->addStretch();
    // Under the window's tool bar.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, PNL_Tools);

    connect(CHG_FilterSelect, &TGradientCheck::OnClick, this, &TChildForm::CHG_FilterSelectClick);
    connect(CHG_FilterStreets, &TGradientCheck::OnClick, this, &TChildForm::CHG_FilterStreetsClick);
    connect(ED_FilterStreets, &QLineEdit::textChanged, this, &TChildForm::ED_FilterStreetsChange);
    connect(ED_SearchStreets, &QLineEdit::textChanged, this, &TChildForm::ED_SearchStreetsChange);
    connect(BTN_SearchStreets, &QPushButton::clicked, this, &TChildForm::BTN_SearchStreetsClick);
    connect(BTN_SearchKeys, &QPushButton::clicked, this, &TChildForm::BTN_SearchKeysClick);
    // Enter in a search field finds the next match, as its button does.
    connect(ED_SearchStreets, &QLineEdit::returnPressed, BTN_SearchStreets, &QPushButton::click);
    connect(ED_SearchKeys, &QLineEdit::returnPressed, BTN_SearchKeys, &QPushButton::click);
}

void TChildForm::UpdateToolStates(const CommandStates& states) {
    if (!PNL_Tools) return;
    CHG_FilterSelect->setEnabled(states.FilterSelect);
    CHG_FilterStreets->setEnabled(states.FilterStreets);
    for (QWidget* control : {static_cast<QWidget*>(ED_SearchStreets), static_cast<QWidget*>(BTN_SearchStreets)})
        control->setEnabled(states.SearchStreets);
    for (QWidget* control : {static_cast<QWidget*>(ED_SearchKeys), static_cast<QWidget*>(BTN_SearchKeys)})
        control->setEnabled(states.SearchKeys);
    UpdateUndoCommands();
}

FilterState TChildForm::CurrentFilter() const {
    if (!PNL_Tools) return {};
    return {CHG_FilterSelect->Checked(), CHG_FilterStreets->Checked(), FromQString(ED_FilterStreets->text())};
}

void TChildForm::BuildFilteredRows() {
    views_.Build(MakeRowFilter(CurrentFilter()));
}

void TChildForm::CHG_FilterSelectClick() {
    UpdateViews(false);
    GoToFirstAddress();
}

void TChildForm::CHG_FilterStreetsClick() {
    UpdateViews(false);
    GoToFirstAddress();
    if (!ED_SearchStreets->text().isEmpty()) ED_SearchStreetsChange();
}

void TChildForm::ED_FilterStreetsChange() {
    UpdateViews(false);
    GoToFirstAddress();
}

void TChildForm::GoToAddressLine(int i) {
    GridSelectCell(*SG_Streets, 1, i + 1);
    selection_.ClearSelection();
    SelectCurrentLine(i + 1);
    UpdateSingleAddressCommands();
}

void TChildForm::GoToFirstAddress() {
    if (SG_Streets->RowCount() >= 2) GoToAddressLine(0);
}

void TChildForm::ED_SearchStreetsChange() {
    if (views_.AddressCount() == 0) return;
    // From the last line the search wraps at once: the first line from the top that matches.
    GridSelectCell(*SG_Streets, 1, SG_Streets->RowCount() - 1);
    BTN_SearchStreetsClick();
}

void TChildForm::BTN_SearchStreetsClick() {
    if (views_.AddressCount() == 0) return;
    GridFindNext(*SG_Streets, FromQString(ED_SearchStreets->text()), {});
    selection_.ClearSelection();
    SelectCurrentLine();
    UpdateSingleAddressCommands();
}

void TChildForm::BTN_SearchKeysClick() {
    const int keyLine = SG_Keys->Row(), keyCol = SG_Keys->Col(), addressLine = SG_Streets->Row();
    if (views_.KeyRows().empty() || views_.AddressCount() == 0) return;
    SearchKeys(false);
    if (SG_Streets->Row() != addressLine || SG_Keys->Row() != keyLine || SG_Keys->Col() != keyCol) return;
    // Nothing further on: round to the first address.
    GoToAddressLine(0);
    GridSelectCell(*SG_Keys, 0, 1);
    SearchKeys(true);
}

void TChildForm::SearchKeys(bool wrapped) {
    const std::string text = cp1251::ToLower(FromQString(ED_SearchKeys->text()));
    const int line = SG_Keys->Row(), col = SG_Keys->Col();
    // Within the address first: the next cell, round its key list. A match
    // back on the line it started from counts as none, except when the search
    // has just come round to the first address: its first key line is new.
    bool found = false;
    if (wrapped || line != SG_Keys->RowCount() - 1) found = GridFindNext(*SG_Keys, text, {});
    if (SG_Keys->Row() != line || (wrapped && found && SG_Keys->Col() > col)) return;
    // Then the keys of the rows that follow in the database.
    const int b = GridDataRow(*SG_Keys, -1);
    if (b < 0 || static_cast<std::size_t>(b) >= views_.KeyRows().size()) return;
    const int next = model_.FindRowByNumber(views_.KeyRow(static_cast<std::size_t>(b)).Number + 1);
    if (next < 0) return;
    const int address = FindNextKeyLine(model_, views_, static_cast<std::size_t>(next), text);
    if (address >= 0) {
        GoToAddressLine(address);
        GridSelectCell(*SG_Keys, 1, 1);
    }
    if (!views_.KeyRows().empty() && !SpacedKeyContains(views_.KeyRow(0).KeyHex, text))
        GridFindNext(*SG_Keys, text, {});
}
