// Undo and redo in the database window: every command that changes stored
// data records its change as a step (ChangeRows), Ctrl+Z takes the newest
// back, Ctrl+Shift+Z or Ctrl+Y does it again, and the caption's "*" says
// whether the rows equal the file.

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <algorithm>

#include "Cp1251.h"
#include "child_form.h"
#include "pictures.h"
#include "reporter.h"
#include "rows_edit.h"
#include "window_host.h"

using namespace cp1251_literals;

namespace {

QAction* UndoAction(TChildForm* form, const char* picture, const QString& caption) {
    auto* action = new QAction(ActionIcon(LoadPicture(QString::fromLatin1(picture), 32)), caption, form);
    // Shortcuts reach the window that has the focus, not every open one.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setEnabled(false);
    form->addAction(action);
    return action;
}

}  // namespace

void TChildForm::ConnectUndoCommands() {
    ActMenu_Undo = UndoAction(this, "undo", QStringLiteral("Отменить"));
    ActMenu_Undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ActMenu_Redo = UndoAction(this, "redo", QStringLiteral("Повторить"));
    ActMenu_Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(ActMenu_Undo, &QAction::triggered, this, &TChildForm::ActMenu_UndoExecute);
    connect(ActMenu_Redo, &QAction::triggered, this, &TChildForm::ActMenu_RedoExecute);
    Build(ActMenu_Undo);
    Build(ActMenu_Redo);
}

void TChildForm::PlaceUndoCommands() {
    tbtlbr1->insertActions(ActMenu_Close, {ActMenu_Undo, ActMenu_Redo});
    tbtlbr1->insertSeparator(ActMenu_Close);
    for (QMenu* menu : {PM_StreetsGridMenu, PM_KeysGridMenu}) {
        menu->addSeparator();
        menu->addActions({ActMenu_Undo, ActMenu_Redo});
    }
}

bool TChildForm::ChangeRows(const std::string& stepName, const std::function<void(RowsEdit&)>& change) {
    const bool changed = RecordChange(stepName, change);
    if (changed) UpdateViews(false);
    return changed;
}

bool TChildForm::RecordChange(const std::string& stepName, const std::function<void(RowsEdit&)>& change, bool join) {
    RowsEdit edit(model_, std::min(appendedFrom_, model_.Rows.size()));
    change(edit);
    appendedFrom_ = SIZE_MAX;
    RowsStep step;
    const bool recorded = edit.Finish(step);
    if (recorded && step.Empty()) return false;
    if (recorded)
        undo_.Record(stepName, std::move(step), join);
    else
        undo_.Forget();
    ShowModifiedState();
    UpdateUndoCommands();
    return true;
}

void TChildForm::ShowModifiedState() {
    modified_ = !undo_.AtSavedState();
    QString caption = windowTitle();
    const bool starred = caption.endsWith(QLatin1Char('*'));
    if (modified_ && !starred) setWindowTitle(caption + QLatin1Char('*'));
    if (!modified_ && starred) {
        caption.chop(1);
        setWindowTitle(caption);
    }
    // The tool tips name the steps.
    const auto tip = [](const QString& what, const std::string& name, const QString& keys) {
        return name.empty() ? what : what + QStringLiteral(": ") + QString::fromStdString(cp1251::ToUtf8(name)) + keys;
    };
    ActMenu_Undo->setToolTip(tip(ActMenu_Undo->text(), undo_.UndoName(), QStringLiteral(" (Ctrl+Z)")));
    ActMenu_Redo->setToolTip(tip(ActMenu_Redo->text(), undo_.RedoName(), QStringLiteral(" (Ctrl+Shift+Z)")));
}

void TChildForm::UpdateUndoCommands() {
    if (!ActMenu_Undo) return;
    SetCommandEnabled(ActMenu_Undo, undo_.CanUndo());
    SetCommandEnabled(ActMenu_Redo, undo_.CanRedo());
}

void TChildForm::ActMenu_UndoExecute() {
    if (Busy() || !undo_.CanUndo()) return;
    const std::string name = undo_.UndoName();
    ShowUndoResult(undo_.Undo(model_), "Отменено: "_cp + name);
}

void TChildForm::ActMenu_RedoExecute() {
    if (Busy() || !undo_.CanRedo()) return;
    const std::string name = undo_.RedoName();
    ShowUndoResult(undo_.Redo(model_), "Повторено: "_cp + name);
}

void TChildForm::ShowUndoResult(bool done, const std::string& message) {
    Reporter& report = host_.StatusLine();
    UpdateViews(false);
    ShowModifiedState();
    if (!done) {
        // Only a change that went past the history gets here; the rows are left as they are.
        report.ShowSystemMessage("Правки не совпадают с базой, история правок очищена!"_cp, "", kMessageError);
        return;
    }
    // Show the address that came back, if one did.
    const int put = undo_.LastPutIn();
    if (put >= 0 && static_cast<std::size_t>(put) < model_.Rows.size()) {
        const int line = views_.LineOf(model_.Rows[static_cast<std::size_t>(put)]);
        if (line >= 0) GoToAddressLine(line);
    }
    report.ShowSystemMessage(message, "", kMessageInfo);
}

void TChildForm::RowsChanging() {
    appendedFrom_ = model_.Rows.size();
}
