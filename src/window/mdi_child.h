#pragma once
// What the MDI children of the main window (the database windows and the
// manual viewer) share: a tool bar dock on the main window's background
// picture, and the width a restored child takes each time it is activated.

#include <functional>

class QMdiSubWindow;
class QObject;
class QPixmap;
class QToolBar;
class QWidget;

// A strip holding `bar` at its left on the dock background (46 × 46,
// repeated); the bar's own background is transparent, its pictures 32 × 32.
QWidget* ToolBarDock(QWidget* parent, QToolBar* bar, const QPixmap& background);

// Calls `activated` each time `frame` becomes the active child, and at once
// when it is already; the connection lives as long as `receiver`.
void FollowActivation(QMdiSubWindow* frame, QObject* receiver, std::function<void()> activated);

// Gives the MDI frame of `form` the width, unless it is minimised or
// maximised; never narrower than the frame's minimum.
void SetRestoredFrameWidth(QWidget& form, int width);
