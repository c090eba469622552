#pragma once
// A main window with nothing but what a database window asks of it, for the
// benchmarks of the window's commands: the long loops let no messages run,
// and every confirmation is answered Yes.

#include <QList>
#include <QPixmap>
#include <QWidget>

#include "add_streets_dialog.h"
#include "reporter.h"
#include "window_dialogs.h"
#include "window_host.h"

class BenchHost : public DatabaseWindowHost {
public:
    BenchHost() : dock_(46, 46) {
        dock_.fill(Qt::white);
        dialogs_.AddStreetsDlg = new TAddStreetsDlg(&owner_);
        dialogs_.confirm = [](QWidget*, const QString&) { return true; };
    }

    Reporter& StatusLine() override { return report_; }
    bool MayOpenChild() override { return true; }
    int MdiChildCount() const override { return 0; }
    QList<QWidget*> ChildForms() const override { return {}; }
    QMdiSubWindow* AddMdiChild(QWidget*) override { return nullptr; }
    void BringForward(QWidget*) override {}
    const QPixmap& DockBackground() const override { return dock_; }
    WindowDialogs& Dialogs() override { return dialogs_; }
    void ChildBusyChanged(bool) override {}

private:
    QWidget owner_;
    NullReporter report_;
    QPixmap dock_;
    WindowDialogs dialogs_;
};
