#pragma once
// A menu or tool bar item with its own caption and hint for an action: it
// runs the action and follows its enabled state. The shortcut stays with the
// action; a menu item only shows it.

#include <QString>

class QAction;
class QObject;

// An empty hint takes the action's own.
QAction* ActionItem(QAction* action, const QString& caption, const QString& hint, QObject* parent, bool showShortcut);
