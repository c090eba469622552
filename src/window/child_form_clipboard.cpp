// Rows through the clipboard: addresses with their keys copied and pasted
// between windows, keys copied from one address and pasted under another,
// the address list and the key block as text for other programs, and the
// hidden import of spreadsheet text. The window only moves text between the
// clipboard and the parsers below it.

#include <QAction>
#include <QLayout>
#include <QPushButton>
#include <QToolBar>

#include "Cp1251.h"
#include "child_form.h"
#include "clipboard.h"
#include "clipboard_text.h"
#include "grid_helpers.h"
#include "reporter.h"
#include "rows_edit.h"
#include "spreadsheet_import.h"
#include "string_grid.h"
#include "window_host.h"

using namespace cp1251_literals;

namespace {

const std::string& InvalidFormatText() {
    static const std::string text = "Буфер обмена содержит недопустимый формат!"_cp;
    return text;
}

}  // namespace

void TChildForm::ConnectClipboardCommands() {
    connect(ActMenu_Copy, &QAction::triggered, this, &TChildForm::ActMenu_CopyExecute);
    connect(ActMenu_Paste, &QAction::triggered, this, &TChildForm::ActMenu_PasteExecute);
    connect(ActMenu_CopyClipboard, &QAction::triggered, this, &TChildForm::ActMenu_CopyClipboardExecute);
    connect(ActMenu_CopyKey, &QAction::triggered, this, &TChildForm::ActMenu_CopyKeyExecute);
    connect(ActMenu_PasteKey, &QAction::triggered, this, &TChildForm::ActMenu_PasteKeyExecute);
    connect(ActMenu_CopyClipboardKeys, &QAction::triggered, this, &TChildForm::ActMenu_CopyClipboardKeysExecute);
    for (QAction* action : {ActMenu_Copy, ActMenu_Paste, ActMenu_CopyClipboard, ActMenu_CopyKey, ActMenu_PasteKey,
                            ActMenu_CopyClipboardKeys})
        Build(action);

    // Nothing shows it; the import runs when it is clicked all the same.
    BTN_ImportExcel = new QPushButton(QStringLiteral("Import from Excel"), this);
    BTN_ImportExcel->setFixedSize(145, 25);
    BTN_ImportExcel->hide();
    connect(BTN_ImportExcel, &QPushButton::clicked, this, &TChildForm::BTN_ImportExcelClick);

    // The verdicts on the clipboard's text hold until it changes; the next
    // paint sets the paste commands from the new one.
    ClipboardWatch(this, [this] {
        pasteChecks_.Invalidate();
        update();
    });
}

void TChildForm::PlaceImportButton() {
    if (QLayout* dock = tbtlbr1->parentWidget()->layout()) dock->addWidget(BTN_ImportExcel);
}

void TChildForm::paintEvent(QPaintEvent*) {
    FormPaint();
}

void TChildForm::FormPaint() {
    // A busy window's lists may be in the middle of a change; its end repaints.
    if (!Busy()) UpdatePasteCommands();
}

void TChildForm::UpdatePasteCommands() {
    if (!pasteChecks_.Known()) pasteChecks_.Check(model_, ClipboardGetText());
    SetCommandEnabled(ActMenu_Paste, pasteChecks_.PasteEnabled());
    SetCommandEnabled(ActMenu_PasteKey, pasteChecks_.PasteKeyEnabled(CurrentAddressRow() >= 0));
}

void TChildForm::ActMenu_CopyExecute() {
    if (Busy()) return;
    {
        BusyCursor hourglass(host_.StatusLine());
        ClipboardSetUnicode(CopyAddressesText(model_, SelectedAddressLines(), true));
    }
    UpdatePasteCommands();
}

void TChildForm::ActMenu_CopyClipboardExecute() {
    if (Busy()) return;
    ClipboardSetUnicode(CopyAddressesText(model_, SelectedAddressLines(), false));
}

std::vector<BaseRecord> TChildForm::SelectedAddressLines() const {
    std::vector<BaseRecord> lines;
    for (std::size_t i = 0; i < views_.AddressCount(); ++i) {
        if (!selection_.IsSelected(i)) continue;
        lines.push_back(views_.AddressRow(i));
        lines.back().Selected = true;
    }
    return lines;
}

void TChildForm::ActMenu_PasteExecute() {
    if (Busy()) return;
    BusyCursor hourglass(host_.StatusLine());
    AddClipboardText("вставка адресов"_cp,
                     [this](std::string_view text, RowsEdit& edit) { return PasteAddressRows(text, edit); });
}

bool TChildForm::AddClipboardText(const std::string& stepName,
                                  const std::function<bool(std::string_view, RowsEdit&)>& add) {
    const std::string text = ClipboardGetText();
    bool ok = false;
    // Lines before a faulty one stay added, so even a failed paste may be a step.
    const bool changed = RecordChange(stepName, [&](RowsEdit& edit) {
        // Settling the default keys lets messages run.
        BusyScope busy(*this);
        ok = add(text, edit);
    });
    if (!ok) host_.StatusLine().ShowSystemMessage(InvalidFormatText(), "", kMessageError);
    if (changed) UpdateViews(false);
    return ok;
}

bool TChildForm::PasteAddressRows(std::string_view text, RowsEdit& edit) {
    // Lines before a fault stay added.
    const bool ok = ParseAddressText(model_, text, false);
    edit.NormalizeDefaultKeys();
    return ok;
}

void TChildForm::ActMenu_CopyKeyExecute() {
    if (Busy() || views_.KeyRows().empty()) return;
    const GridRect block = SG_Keys->Selection();
    const int first = GridDataRow(*SG_Keys, block.top), last = GridDataRow(*SG_Keys, block.bottom);
    std::vector<BaseRecord> lines;
    if (first >= 0 && last >= 0) {
        for (int k = first; k <= last && static_cast<std::size_t>(k) < views_.KeyRows().size(); ++k)
            lines.push_back(views_.KeyRow(static_cast<std::size_t>(k)));
    }
    ClipboardSetUnicode(CopyKeysText(model_, lines));
    UpdatePasteCommands();
}

void TChildForm::ActMenu_PasteKeyExecute() {
    if (Busy() || views_.AddressCount() == 0) return;
    const int master = CurrentAddressRow();
    if (master < 0) return;
    const BaseRecord& row = model_.Rows[static_cast<std::size_t>(master)];
    BaseRecord address;
    address.Street = row.Street;
    address.House = row.House;
    address.Corpus = row.Corpus;
    address.Entrance = row.Entrance;
    AddClipboardText("вставка ключей"_cp, [this, &address](std::string_view text, RowsEdit& edit) {
        return PasteKeyRows(text, address, edit);
    });
}

bool TChildForm::PasteKeyRows(std::string_view text, const BaseRecord& address, RowsEdit& edit) {
    // Never default keys, so the defaults need no settling; the new rows only need their places.
    const bool ok = ParseKeyText(model_, text, address, false);
    edit.Reorder();
    return ok;
}

void TChildForm::ActMenu_CopyClipboardKeysExecute() {
    if (Busy()) return;
    if (views_.KeyRows().empty()) {
        host_.StatusLine().ShowSystemMessage("Нет данных для копирования!"_cp, "", kMessageInfo);
        return;
    }
    GridCopySelection(*SG_Keys, kCfUnicodeText);
}

void TChildForm::BTN_ImportExcelClick() {
    if (Busy()) return;
    if (AddClipboardText("импорт из таблицы"_cp,
                         [this](std::string_view text, RowsEdit& edit) { return ImportSpreadsheetRows(text, edit); }))
        host_.StatusLine().ShowSystemMessage("Импорт произведен успешно! "_cp, std::to_string(views_.AddressCount()),
                                             kMessageInfo);
}

bool TChildForm::ImportSpreadsheetRows(std::string_view text, RowsEdit& edit) {
    const bool ok = ImportSpreadsheetText(model_, text);
    edit.NormalizeDefaultKeys();
    return ok;
}
