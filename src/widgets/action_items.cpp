#include "action_items.h"

#include <QAction>
#include <QKeySequence>

// Makes a new QAction, owned by parent, that mirrors action: triggering the item triggers action,
// and the item's enabled state follows action's from then on. The shortcut is shown after a tab as
// text only, and the item gets no shortcut of its own. The icon is copied once, and the tooltip is
// hint when given, else action's.
QAction* ActionItem(QAction* action, const QString& caption, const QString& hint, QObject* parent, bool showShortcut) {
    QString text = caption;
    if (showShortcut && !action->shortcut().isEmpty())
        text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    auto* item = new QAction(action->icon(), text, parent);
    item->setToolTip(hint.isEmpty() ? action->toolTip() : hint);
    item->setEnabled(action->isEnabled());
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
    return item;
}
