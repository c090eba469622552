#include "database_window.h"

#include <QMdiSubWindow>

#include "child_form.h"
#include "window_host.h"

TChildForm* CreateDatabaseWindow(DatabaseWindowHost& host) {
    if (!host.MayOpenChild()) return nullptr;
    auto* form = new TChildForm(host);
    // The number counts the children with the new one; it is not a sequence.
    form->setWindowTitle(QStringLiteral("Новая база %1").arg(host.MdiChildCount() + 1));
    form->AttachFrame(host.AddMdiChild(form));
    return form;
}

bool OpenDatabaseFile(DatabaseWindowHost& host, const std::string& path) {
    const QList<QWidget*> forms = host.ChildForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        auto* shown = qobject_cast<TChildForm*>(*it);
        if (shown && shown->ShowsFile(path)) {
            host.BringForward(shown);
            return false;
        }
    }
    TChildForm* form = CreateDatabaseWindow(host);
    if (!form) return false;
    form->SetFileName(path);
    form->SetSaved();
    if (form->LoadFile(path) == 1)
        form->UpdateViews(false);  // opening has put the rows in the program's order already
    else
        form->close();  // nothing changed, so nothing is asked
    return true;
}
