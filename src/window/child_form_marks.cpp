// The mark commands of the database window and the two deletions they drive.

#include <QAction>
#include <QApplication>

#include "Cp1251.h"
#include "child_form.h"
#include "reporter.h"
#include "rows_edit.h"
#include "string_grid.h"
#include "window_dialogs.h"
#include "window_host.h"

using namespace cp1251_literals;

// Connects the four mark commands to their handlers and builds each one, then creates the undo and
// redo commands.
void TChildForm::ConnectMarkCommands() {
    connect(ActMenu_Select, &QAction::triggered, this, &TChildForm::ActMenu_SelectExecute);
    connect(ActMenu_Unselect, &QAction::triggered, this, &TChildForm::ActMenu_UnselectExecute);
    connect(ActMenu_DeleteSelect, &QAction::triggered, this, &TChildForm::ActMenu_DeleteSelectExecute);
    connect(ActMenu_DeleteUnselect, &QAction::triggered, this, &TChildForm::ActMenu_DeleteUnselectExecute);
    for (QAction* action : {ActMenu_Select, ActMenu_Unselect, ActMenu_DeleteSelect, ActMenu_DeleteUnselect})
        Build(action);
    ConnectUndoCommands();
}

void TChildForm::ActMenu_SelectExecute() {
    if (Busy()) return;
    // Each selected line on its own: marked ones become unmarked.
    for (std::size_t i = 0; i < views_.AddressCount(); ++i) {
        if (!selection_.IsSelected(i)) continue;
        // An address line can stand for several rows, but only the first of its members is
        // toggled.
        BaseRecord& row = model_.Rows[views_.AddressMembers(i).front()];
        row.Marked = !row.Marked;
    }
    // Marks do not go through ChangeRows, so marking or unmarking records no undo step.
    UpdateViews(false);
    SG_Streets->setFocus();
    SelectCurrentLine();
}

void TChildForm::ActMenu_UnselectExecute() {
    if (Busy()) return;
    // Clears the mark on every stored row, including rows the filters hide.
    for (BaseRecord& row : model_.Rows) row.Marked = false;
    UpdateViews(false);
    SG_Streets->setFocus();
    SelectCurrentLine();
}

void TChildForm::ActMenu_DeleteSelectExecute() {
    DeleteLines(true, QStringLiteral("Удалить из базы помеченные записи?"), "удаление помеченных записей"_cp);
}

void TChildForm::ActMenu_DeleteUnselectExecute() {
    DeleteLines(false, QStringLiteral("Удалить из базы все записи кроме помеченных?"),
                "удаление всех записей кроме помеченных"_cp);
}

// Nothing changes when the window is busy or the question is refused. marked set to true removes
// the rows behind marked lines, false removes the rest. The removal and the reordering together
// form one undo step named stepName.
void TChildForm::DeleteLines(bool marked, const QString& question, const std::string& stepName) {
    if (Busy() || !host_.Dialogs().confirm(this, question)) return;
    BusyCursor hourglass(host_.StatusLine());
    // Every row of a listed address goes, rows hidden by the filters included;
    // addresses the filters leave out stay.
    ChangeRows(stepName, [&](RowsEdit& edit) {
        edit.Remove(RowsOfLines(model_, views_, marked));
        edit.Reorder();
    });
}
