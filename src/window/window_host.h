#pragma once
// What a database window needs of the main window that holds it: the status
// line, the MDI area with its limit, the dock background and the dialogs
// that live for the whole run. The main window implements it.

#include <QList>

class QMdiSubWindow;
class QPixmap;
class QWidget;
class Reporter;
struct WindowDialogs;

class DatabaseWindowHost {
public:
    virtual ~DatabaseWindowHost() = default;

    // The status line with its progress bar and hourglass.
    virtual Reporter& StatusLine() = 0;
    // False, after the red message, when the MDI area holds as many children
    // as it may (database windows and the manual together).
    virtual bool MayOpenChild() = 0;
    virtual int MdiChildCount() const = 0;
    // The forms of the MDI area, the first created first.
    virtual QList<QWidget*> ChildForms() const = 0;
    // Puts a form into the MDI area, shown and active; it is freed when it closes.
    virtual QMdiSubWindow* AddMdiChild(QWidget* form) = 0;
    // Shows a form of the area in the normal state and makes it active.
    virtual void BringForward(QWidget* form) = 0;
    // The 46 × 46 background of the tool bar docks of the child windows.
    virtual const QPixmap& DockBackground() const = 0;
    virtual WindowDialogs& Dialogs() = 0;
    // A child began (true) or ended (false) work during which messages run:
    // loading, ordering. While one is busy the main window starts nothing new
    // and puts off its own closing until the work is done.
    virtual void ChildBusyChanged(bool busy) = 0;
};
