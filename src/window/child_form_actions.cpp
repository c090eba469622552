// The commands of the database window: their actions, the three tool bars,
// the two pop-up menus, and which of them are enabled.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

#include "ShadowLabel.h"
#include "action_items.h"
#include "child_form.h"
#include "command_states.h"
#include "pictures.h"

// Builds the database window's commands and keeps their enabled states current. MakeAction creates
// each command as a disabled action that belongs to the window, and CreateActions connects the
// handlers and passes each command to Build. CreateToolBars and CreatePopupMenus then place these
// same action objects on the three tool bars and two menus, so one enabled state shows in every
// place. UpdateCommandStates gathers counts from the model, the views and the selection, turns
// them into status captions and command states, and applies the states through SetCommandEnabled.
// The bars and menus read the action pointers set by CreateActions, and a null pointer there is
// taken as a separator.
QAction* TChildForm::MakeAction(int picture, const QString& caption, const QString& hint) {
    auto* action = new QAction(ActionIcon(PIL_Tlb_Child()[picture]), caption, this);
    // An empty hint makes the caption the tool tip: Close shows "Закрыть базу", while EditRecord
    // shows its hint with "(Enter)" added.
    action->setToolTip(hint.isEmpty() ? caption : hint);
    // Shortcuts reach the window that has the focus, not every open one.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Every command starts disabled until UpdateCommandStates or an explicit setEnabled call turns
    // it on. Adding it to the window lets its shortcut work even where no menu or bar shows it.
    action->setEnabled(false);
    addAction(action);
    return action;
}

void TChildForm::CreateActions() {
    ActMenu_Close = MakeAction(kChildClose, QStringLiteral("Закрыть базу"), {});
    ActMenu_Save = MakeAction(kChildSave, QStringLiteral("Сохранить базу"), {});
    ActMenu_Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ActMenu_SaveAs = MakeAction(kChildSaveAs, QStringLiteral("Сохранить базу под новым именем..."), {});
    ActMenu_ExportToDevice =
        MakeAction(kChildExportToDevice, QStringLiteral("Загрузить отмеченные данные в прибор..."), {});
    ActMenu_ExportToNBX4 =
        MakeAction(kChildExportToNBX4, QStringLiteral("Экспорт отмеченных в записную книжку NBX4..."), {});
    ActMenu_ReadMemoryDevice = MakeAction(kChildReadMemoryDevice, QStringLiteral("Считать память прибора"), {});

    ActMenu_NewRecord = MakeAction(kChildNewRecord, QStringLiteral("Добавить новый адрес"), {});
    ActMenu_EditRecord = MakeAction(kChildEditRecord, QStringLiteral("Редактировать адрес"),
                                    QStringLiteral("Редактировать адрес (Enter)"));
    ActMenu_DeleteRecord =
        MakeAction(kChildDeleteRecord, QStringLiteral("Удалить запись"), QStringLiteral("Удалить запись (Delete)"));
    ActMenu_RenameStreet = MakeAction(kChildRenameStreet, QStringLiteral("Переименовать улицу"), {});
    ActMenu_NewKey = MakeAction(kChildNewKey, QStringLiteral("Добавить новый ключ"), {});
    ActMenu_EditKey =
        MakeAction(kChildEditKey, QStringLiteral("Редактировать ключ"), QStringLiteral("Редактировать ключ (Enter)"));
    ActMenu_DeleteKey =
        MakeAction(kChildDeleteKey, QStringLiteral("Удалить ключ"), QStringLiteral("Удалить ключ (Delete)"));
    ActMenu_KeyDefault = MakeAction(kChildKeyDefault, QStringLiteral("Установить ключ по умолчанию"),
                                    QStringLiteral("Установить ключ по умолчанию (Space)"));

    ActMenu_Select = MakeAction(kChildSelect, QStringLiteral("Отметить / снять отметку"),
                                QStringLiteral("Отметить / снять отметку (Space)"));
    ActMenu_Unselect = MakeAction(kChildUnselect, QStringLiteral("Снять все отметки"), {});
    ActMenu_DeleteSelect = MakeAction(kChildDeleteSelect, QStringLiteral("Удалить помеченные записи"), {});
    ActMenu_DeleteUnselect = MakeAction(kChildDeleteUnselect, QStringLiteral("Удалить все кроме помеченных"), {});

    ActMenu_Copy = MakeAction(kChildCopy, QStringLiteral("Копировать с ключами"), {});
    ActMenu_Paste = MakeAction(kChildPaste, QStringLiteral("Вставить"), {});
    ActMenu_CopyClipboard = MakeAction(kChildCopyClipboard, QStringLiteral("Копировать выделенное в буфер обмена"), {});
    // Key-grid Copy and Paste reuse the address-grid pictures but are separate actions, so the two
    // grids' commands are enabled independently.
    ActMenu_CopyKey = MakeAction(kChildCopy, QStringLiteral("Копировать"), {});
    ActMenu_PasteKey = MakeAction(kChildPaste, QStringLiteral("Вставить"), {});
    ActMenu_CopyClipboardKeys =
        MakeAction(kChildCopyClipboard, QStringLiteral("Копировать выделенное в буфер обмена"), {});

    // Built here; the rest come with the editing, marks, clipboard and device commands.
    connect(ActMenu_Close, &QAction::triggered, this, &TChildForm::ActMenu_CloseExecute);
    connect(ActMenu_Save, &QAction::triggered, this, [this] { ActMenu_SaveExecute(); });
    connect(ActMenu_SaveAs, &QAction::triggered, this, [this] { ActMenu_SaveAsExecute(); });
    connect(ActMenu_ExportToNBX4, &QAction::triggered, this, &TChildForm::ActMenu_ExportToNBX4Execute);
    connect(ActMenu_ExportToDevice, &QAction::triggered, this, &TChildForm::ActMenu_ExportToDeviceExecute);
    connect(ActMenu_ReadMemoryDevice, &QAction::triggered, this, &TChildForm::ActMenu_ReadMemoryDeviceExecute);
    // Build is called once for each command here, after its handler is connected; the other
    // commands are built in the Connect calls below.
    for (QAction* action : {ActMenu_Close, ActMenu_Save, ActMenu_SaveAs, ActMenu_ExportToNBX4, ActMenu_ExportToDevice,
                            ActMenu_ReadMemoryDevice})
        Build(action);
    ConnectMarkCommands();
    // Close and ReadMemoryDevice are not in UpdateCommandStates' table, so nothing later in this
    // file changes their state again.
    ActMenu_Close->setEnabled(true);
    ActMenu_ReadMemoryDevice->setEnabled(true);
    ConnectEditingCommands();
    ConnectClipboardCommands();
}

void TChildForm::CreateToolBars() {
    auto add = [](QToolBar* bar, std::initializer_list<QAction*> actions) {
        // A nullptr in the list becomes a separator; the void casts only discard the returned
        // actions.
        for (QAction* action : actions) action ? (void)bar->addAction(action) : (void)bar->addSeparator();
    };
    tbtlbr1->addAction(ActMenu_ReadMemoryDevice);
    // These three commands go through ActionItem with a tool tip that lacks the trailing dots of
    // the menu caption; the other commands on this bar are added as they are.
    tbtlbr1->addAction(ActionItem(ActMenu_ExportToDevice, ActMenu_ExportToDevice->text(),
                                  QStringLiteral("Загрузить отмеченные данные в прибор"), tbtlbr1, false));
    tbtlbr1->addSeparator();
    tbtlbr1->addAction(ActionItem(ActMenu_ExportToNBX4, ActMenu_ExportToNBX4->text(),
                                  QStringLiteral("Экспорт отмеченных в записную книжку NBX-4"), tbtlbr1, false));
    tbtlbr1->addSeparator();
    tbtlbr1->addAction(ActMenu_Save);
    tbtlbr1->addAction(ActionItem(ActMenu_SaveAs, ActMenu_SaveAs->text(),
                                  QStringLiteral("Сохранить базу под новым именем"), tbtlbr1, false));
    tbtlbr1->addSeparator();
    tbtlbr1->addAction(ActMenu_Close);
    // The hidden import button is added to the layout of the bar's parent, if that parent has a
    // layout.
    PlaceImportButton();

    // TBToolbar1 holds the address-grid commands and TBToolbar2 the key-grid commands; each
    // nullptr is a separator.
    add(TBToolbar1, {ActMenu_Select, ActMenu_Unselect, nullptr, ActMenu_DeleteSelect, ActMenu_DeleteUnselect, nullptr,
                     ActMenu_NewRecord, ActMenu_EditRecord, ActMenu_DeleteRecord, nullptr, ActMenu_RenameStreet,
                     nullptr, ActMenu_CopyClipboard, nullptr, ActMenu_Copy, ActMenu_Paste});
    add(TBToolbar2, {ActMenu_KeyDefault, nullptr, ActMenu_NewKey, ActMenu_EditKey, ActMenu_DeleteKey, nullptr,
                     ActMenu_CopyClipboardKeys, nullptr, ActMenu_CopyKey, ActMenu_PasteKey});
}

void TChildForm::CreatePopupMenus() {
    auto fill = [](QMenu* menu, std::initializer_list<QAction*> actions) {
        for (QAction* action : actions) action ? (void)menu->addAction(action) : (void)menu->addSeparator();
    };
    // Both menus are children of the window. The streets menu is TBToolbar1's list without
    // DeleteSelect, DeleteUnselect and RenameStreet, while the keys menu has exactly TBToolbar2's
    // list.
    PM_StreetsGridMenu = new QMenu(this);
    fill(PM_StreetsGridMenu,
         {ActMenu_Select, ActMenu_Unselect, nullptr, ActMenu_NewRecord, ActMenu_EditRecord, ActMenu_DeleteRecord,
          nullptr, ActMenu_CopyClipboard, nullptr, ActMenu_Copy, ActMenu_Paste});
    PM_KeysGridMenu = new QMenu(this);
    fill(PM_KeysGridMenu, {ActMenu_KeyDefault, nullptr, ActMenu_NewKey, ActMenu_EditKey, ActMenu_DeleteKey, nullptr,
                           ActMenu_CopyClipboardKeys, nullptr, ActMenu_CopyKey, ActMenu_PasteKey});
}

void TChildForm::SetCommandEnabled(QAction* action, bool enabled) {
    // A command is enabled only when it is asked for and it is in built_; any other action stays
    // disabled whatever state it is given.
    action->setEnabled(enabled && built_.contains(action));
}

void TChildForm::UpdateCommandStates() {
    const FilterState filter = CurrentFilter();
    // rows counts all of Rows and filteredRows counts those left after the filters; the next three
    // are lines shown in the grids or marked. Both results below come from these facts alone.
    const ViewFacts facts{.rows = model_.Rows.size(),
                          .filteredRows = views_.FilteredRows().size(),
                          .addressLines = views_.AddressCount(),
                          .keyLines = views_.KeyRows().size(),
                          .markedRows = views_.MarkedCount(),
                          .selectedLines = selection_.SelectedCount(),
                          .marksFilterOn = filter.marksOnly,
                          .streetFilterOn = filter.streetsOn};
    const StatusCounters counters = ComputeCounters(facts);
    // The filter-records label shows the address count and the all-records label the key count.
    SL_CountFilterRecords->fSetCaption(std::to_string(counters.addresses));
    SL_CountAllRecords->fSetCaption(std::to_string(counters.keys));
    SL_CountSelected->fSetCaption(std::to_string(counters.marked));
    // The two filter labels are shown only when ComputeCounters says so.
    SL_FilterStreets->setVisible(counters.streetFilterShown);
    SL_FilterSelected->setVisible(counters.marksFilterShown);

    const CommandStates s = ComputeCommandStates(facts);
    // The paste commands are not in this table; UpdatePasteCommands sets them from the clipboard
    // check. EditRecord, DeleteRecord and RenameStreet are left to UpdateSingleAddressCommands.
    const std::pair<QAction*, bool> states[] = {
        {ActMenu_NewRecord, s.NewRecord},
        {ActMenu_Save, s.Save},
        {ActMenu_SaveAs, s.SaveAs},
        {ActMenu_NewKey, s.NewKey},
        {ActMenu_Copy, s.Copy},
        {ActMenu_CopyClipboard, s.CopyClipboard},
        {ActMenu_Select, s.Select},
        {ActMenu_EditKey, s.EditKey},
        {ActMenu_DeleteKey, s.DeleteKey},
        {ActMenu_KeyDefault, s.KeyDefault},
        {ActMenu_CopyKey, s.CopyKey},
        {ActMenu_CopyClipboardKeys, s.CopyClipboardKeys},
        {ActMenu_Unselect, s.Unselect},
        {ActMenu_DeleteSelect, s.DeleteSelect},
        {ActMenu_DeleteUnselect, s.DeleteUnselect},
        {ActMenu_ExportToDevice, s.ExportToDevice},
        {ActMenu_ExportToNBX4, s.ExportToNBX4},
    };
    // Each pair goes through SetCommandEnabled, so a state computed for a command that was never
    // built has no effect.
    for (const auto& [action, enabled] : states) SetCommandEnabled(action, enabled);
    UpdateToolStates(s);
    // The three single-address commands are set last, from the current count of selected address
    // lines alone.
    UpdateSingleAddressCommands();
}

void TChildForm::UpdateSingleAddressCommands() {
    // The verdict depends only on how many address lines are selected. FindAddedAddress also calls
    // this after it replaces the selection.
    const bool one = SingleAddressCommandsEnabled(selection_.SelectedCount());
    for (QAction* action : {ActMenu_EditRecord, ActMenu_DeleteRecord, ActMenu_RenameStreet})
        SetCommandEnabled(action, one);
}
