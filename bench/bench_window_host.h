#pragma once
// A main window with nothing but what a database window asks of it, for the
// benchmarks of the window's commands: the long loops let no messages run,
// and every confirmation is answered Yes.

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "add_streets_dialog.h"
#include "child_form.h"
#include "reporter.h"
#include "window_dialogs.h"
#include "window_host.h"

class BenchHost : public DatabaseWindowHost {
public:
    ~BenchHost() override { delete owner_.data(); }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    BenchHost() : dock_(46, 46) {
        dock_.fill(Qt::white);
        dialogs_.AddStreetsDlg = new TAddStreetsDlg(owner_);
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
    // On the heap: the benchmarks' main deletes the windows left at the end,
    // this one among them when the host outlives it (a static host).
    QPointer<QWidget> owner_ = new QWidget;
    NullReporter report_;
    QPixmap dock_;
    WindowDialogs dialogs_;
};

// A database window of `host`, shown at its designed size.
inline std::unique_ptr<TChildForm> ShownForm(BenchHost& host) {
    auto form = std::make_unique<TChildForm>(host);
    form->resize(1025, 668);
    form->show();
    return form;
}
