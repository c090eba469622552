// The window's ways out to the devices: the notebook export (the default
// keys of the marked addresses into the file the NBX-4 key notebook loads)
// and the device dialog.

#include "Cp1251.h"
#include "child_form.h"
#include "export_dialog.h"
#include "notebook_export.h"
#include "reporter.h"
#include "rows_edit.h"
#include "window_dialogs.h"
#include "window_host.h"

using namespace cp1251_literals;

void TChildForm::ActMenu_ExportToNBX4Execute() {
    if (Busy()) return;
    Reporter& report = host_.StatusLine();
    if (model_.Rows.empty()) {
        report.ShowSystemMessage("Нет данных для записи!"_cp, "", kMessageInfo);
        return;
    }
    const std::string path = ChooseSaveFile(QStringLiteral("Экспорт базы в записную книжку NBX-4"));
    if (path.empty()) return;
    BusyCursor hourglass(report);
    ExportMarkedToNotebook(model_, path);
}

void TChildForm::ActMenu_ExportToDeviceExecute() {
    if (Busy()) return;
    WindowDialogs& dialogs = host_.Dialogs();
    dialogs.ExportDlg->PrepareMode(*this, true);
    dialogs.runExportDlg(*dialogs.ExportDlg);
}

void TChildForm::ActMenu_ReadMemoryDeviceExecute() {
    if (Busy()) return;
    WindowDialogs& dialogs = host_.Dialogs();
    dialogs.ExportDlg->PrepareMode(*this, false);
    dialogs.runExportDlg(*dialogs.ExportDlg);
}

void TChildForm::RowsChanged() {
    if (appendedFrom_ > model_.Rows.size()) {
        // Not told where the new rows begin: a change that cannot be taken back.
        {
            BusyScope busy(*this);
            model_.NormalizeDefaultKeys();
        }
        UpdateViews(true);
        SetModified();
        return;
    }
    ChangeRows("импорт ключей из прибора"_cp, [this](RowsEdit& edit) {
        // Ordering a large table lets messages run.
        BusyScope busy(*this);
        if (!edit.NormalizeDefaultKeys()) edit.Reorder();
    });
}
