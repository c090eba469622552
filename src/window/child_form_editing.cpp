// The editing commands of the database window: new, edited and deleted
// addresses and keys, a street renamed, the default key chosen; and the
// window's side of the address dialog. Each command takes what it needs from
// the current lines, makes its whole change of Rows through one call of
// address_edits, and ends with the refresh.

#include <QAction>

#include "Cp1251.h"
#include "add_streets_dialog.h"
#include "address_edits.h"
#include "address_text.h"
#include "child_form.h"
#include "control_types.h"
#include "grid_helpers.h"
#include "qt_text.h"
#include "rows_edit.h"
#include "string_grid.h"
#include "window_dialogs.h"
#include "window_host.h"

using namespace cp1251_literals;

void TChildForm::ConnectEditingCommands() {
    const std::pair<QAction*, void (TChildForm::*)()> commands[] = {
        {ActMenu_NewRecord, &TChildForm::ActMenu_NewRecordExecute},
        {ActMenu_EditRecord, &TChildForm::ActMenu_EditRecordExecute},
        {ActMenu_DeleteRecord, &TChildForm::ActMenu_DeleteRecordExecute},
        {ActMenu_RenameStreet, &TChildForm::ActMenu_RenameStreetExecute},
        {ActMenu_NewKey, &TChildForm::ActMenu_NewKeyExecute},
        {ActMenu_EditKey, &TChildForm::ActMenu_EditKeyExecute},
        {ActMenu_DeleteKey, &TChildForm::ActMenu_DeleteKeyExecute},
        {ActMenu_KeyDefault, &TChildForm::ActMenu_KeyDefaultExecute},
    };
    for (const auto& [action, handler] : commands) {
        connect(action, &QAction::triggered, this, handler);
        Build(action);
    }
}

int TChildForm::CurrentAddressRow() const {
    const int i = GridDataRow(*SG_Streets, -1);
    if (i < 0 || static_cast<std::size_t>(i) >= views_.AddressCount()) return -1;
    return model_.FindRowByNumber(views_.AddressRow(static_cast<std::size_t>(i)).Number);
}

int TChildForm::CurrentKeyRow() const {
    const int k = GridDataRow(*SG_Keys, -1);
    if (k < 0 || static_cast<std::size_t>(k) >= views_.KeyRows().size()) return -1;
    return model_.FindRowByNumber(views_.KeyRow(static_cast<std::size_t>(k)).Number);
}

int TChildForm::RunAddressDialog(AddressDialogMode mode, const BaseRecord& row) {
    WindowDialogs& dialogs = host_.Dialogs();
    dialogs.AddStreetsDlg->PrepareDialog(*this, mode, row);
    return dialogs.runAddStreets(*dialogs.AddStreetsDlg);
}

bool TChildForm::Confirm(const std::string& text) {
    return host_.Dialogs().confirm(this, ToQString(text));
}

void TChildForm::ActMenu_NewRecordExecute() {
    if (Busy() || RunAddressDialog(AddressDialogMode::kAddAddress) != mrOk) return;
    TAddStreetsDlg& dialog = *host_.Dialogs().AddStreetsDlg;
    const BaseRecord row = dialog.DialogRow();
    if (!ChangeRows("добавление адреса"_cp, [&dialog](RowsEdit& edit) {
            if (dialog.AppendDialogRow()) edit.Reorder();
        }))
        return;
    FindAddedAddress(row);
    EnsureDefaultKey(row);
    SG_Streets->setFocus();
}

void TChildForm::ActMenu_NewKeyExecute() {
    const int r = CurrentKeyRow();
    if (Busy() || r < 0 || RunAddressDialog(AddressDialogMode::kAddKey, model_.Rows[r]) != mrOk) return;
    // A duplicate is reported and changes nothing.
    TAddStreetsDlg& dialog = *host_.Dialogs().AddStreetsDlg;
    ChangeRows("добавление ключа"_cp, [&dialog](RowsEdit& edit) {
        if (dialog.AppendDialogRow()) edit.Reorder();
    });
}

void TChildForm::ActMenu_EditKeyExecute() {
    const int r = CurrentKeyRow();
    if (Busy() || r < 0) return;
    const int32_t number = model_.Rows[r].Number;
    if (RunAddressDialog(AddressDialogMode::kEditKey, model_.Rows[r]) != mrOk) return;
    const int target = model_.FindRowByNumber(number);
    const BaseRecord typed = host_.Dialogs().AddStreetsDlg->DialogRow();
    if (target < 0) return;
    // The line keeps its place until the next reordering.
    ChangeRows("изменение ключа"_cp, [&](RowsEdit& edit) {
        SetKeyAndReport(edit, static_cast<std::size_t>(target), typed.KeyHex, typed.Report);
    });
}

void TChildForm::ActMenu_DeleteKeyExecute() {
    if (Busy() || views_.KeyRows().empty()) return;
    const int r = CurrentKeyRow();
    if (r < 0) return;
    const BaseRecord row = model_.Rows[r];
    // The marks filter may hide other keys of the address: then it outlives this one.
    const bool only = views_.KeyRows().size() == 1 && CountAddressRows(model_.Rows, row) == 1;
    if (only && !Confirm("Будет удалён ключ вместе с адресом '"_cp + AddressCaption(row, false) + "'!  Удалить?"_cp))
        return;
    ChangeRows("удаление ключа"_cp, [r](RowsEdit& edit) {
        RemoveRow(edit, static_cast<std::size_t>(r));
        edit.Reorder();
    });
    if (!only && row.KeyDef) PassDefaultOn(row);
}

void TChildForm::PassDefaultOn(const BaseRecord& address) {
    const int k = GridDataRow(*SG_Keys, -1);
    if (k >= 0 && static_cast<std::size_t>(k) < views_.KeyRows().size() &&
        SameAddress(views_.KeyRow(static_cast<std::size_t>(k)), address)) {
        ChooseDefaultKey(true);
        return;
    }
    // The address's keys are out of sight: its first row takes the default.
    RecordChange(
        "удаление ключа"_cp, [&](RowsEdit& edit) { ::EnsureDefaultKey(edit, address); }, true);
}

void TChildForm::ActMenu_KeyDefaultExecute() {
    ChooseDefaultKey(false);
}

void TChildForm::ChooseDefaultKey(bool afterDelete) {
    if (Busy() || views_.KeyRows().empty()) return;
    const int r = CurrentKeyRow();
    if (r < 0) return;
    // Rows of the address hidden by the marks filter lose their flag too: one default per address.
    if (RecordChange(
            afterDelete ? "удаление ключа"_cp : "выбор ключа по умолчанию"_cp,
            [r](RowsEdit& edit) { SetDefaultKey(edit, static_cast<std::size_t>(r)); }, afterDelete))
        UpdateViews(false);
    SG_Keys->setFocus();
}

void TChildForm::ActMenu_EditRecordExecute() {
    const int r = CurrentAddressRow();
    if (Busy() || r < 0) return;
    const BaseRecord from = model_.Rows[r];
    if (RunAddressDialog(AddressDialogMode::kEditAddress, from) != mrOk) return;
    // Onto another address the two merge; no duplicate check.
    const BaseRecord to = host_.Dialogs().AddStreetsDlg->DialogRow();
    ChangeRows("изменение адреса"_cp, [&](RowsEdit& edit) {
        if (RewriteAddress(edit, from, to) > 0) edit.Reorder();
    });
}

void TChildForm::ActMenu_RenameStreetExecute() {
    const int r = CurrentAddressRow();
    if (Busy() || r < 0) return;
    const std::string from = model_.Rows[r].Street;
    if (RunAddressDialog(AddressDialogMode::kRenameStreet, model_.Rows[r]) != mrOk) return;
    // Rows hidden by the filters are renamed too.
    const std::string to = host_.Dialogs().AddStreetsDlg->DialogRow().Street;
    ChangeRows("переименование улицы"_cp, [&](RowsEdit& edit) {
        if (RenameStreet(edit, from, to) > 0) edit.Reorder();
    });
}

void TChildForm::ActMenu_DeleteRecordExecute() {
    if (Busy() || views_.AddressCount() == 0) return;
    const int r = CurrentAddressRow();
    if (r < 0) return;
    const BaseRecord row = model_.Rows[r];
    if (!Confirm("Удалить адрес '"_cp + AddressCaption(row, false) + "' со всеми ключами?"_cp)) return;
    // Rows hidden by the filters go too.
    ChangeRows("удаление адреса"_cp, [&row](RowsEdit& edit) {
        RemoveAddress(edit, row);
        edit.Reorder();
    });
}

bool TChildForm::IsDuplicateRow(const BaseRecord& row, bool quiet) {
    // While the views show every row, their address index reaches every row of the address.
    if (views_.FilteredRows().size() == model_.Rows.size()) {
        bool found = false;
        for (const uint32_t pos : views_.RowsOfAddress(row)) found = found || SameAddressAndKey(model_.Rows[pos], row);
        return model_.ReportDuplicate(found, quiet);
    }
    // A filter hides rows from the views, or rows were appended since: an index of Rows of its own.
    if (!duplicates_) duplicates_ = std::make_unique<DuplicateIndex>(model_.Rows);
    return model_.IsDuplicateRow(row, quiet, *duplicates_);
}

int TChildForm::FindAddedAddress(const BaseRecord& address) {
    const int line = views_.LineOf(address);
    if (line < 0) return -1;
    selection_.ClearSelection();
    selection_.ToggleSelection(line);
    GridSelectCell(*SG_Streets, 1, line + 1);
    SG_Streets->InvalidateGrid();
    UpdateSingleAddressCommands();
    return line;
}

void TChildForm::EnsureDefaultKey(const BaseRecord& address) {
    // Mostly the key list shows the address with its default; otherwise every row of it is looked at.
    for (std::size_t k = 0; k < views_.KeyRows().size(); ++k) {
        const BaseRecord& key = views_.KeyRow(k);
        if (key.KeyDef && SameAddress(key, address)) return;
    }
    // Part of the step that added the address.
    const bool changed = RecordChange(
        undo_.UndoName(),
        [&](RowsEdit& edit) {
            // The views' index has every row of the address while they show every row.
            if (views_.FilteredRows().size() == model_.Rows.size())
                EnsureDefaultAmong(edit, views_.RowsOfAddress(address));
            else
                ::EnsureDefaultKey(edit, address);
        },
        true);
    if (!changed) return;
    // Only the flag changed, and only the key list shows it.
    FillKeysGrid();
    SG_Keys->InvalidateGrid();
}

void TChildForm::AppendRow(const BaseRecord& row) {
    // The dialog's Add button appends before the window records the step.
    if (appendedFrom_ == SIZE_MAX) appendedFrom_ = model_.Rows.size();
    model_.Rows.push_back(row);
}

void TChildForm::RowAddedByDialog(const BaseRecord& row, bool appended) {
    if (appended) {
        const bool address = host_.Dialogs().AddStreetsDlg->Mode() == AddressDialogMode::kAddAddress;
        ChangeRows(address ? "добавление адреса"_cp : "добавление ключа"_cp, [](RowsEdit& edit) { edit.Reorder(); });
    }
    // A duplicate is shown where it stands.
    FindAddedAddress(row);
    if (appended) EnsureDefaultKey(row);
}
