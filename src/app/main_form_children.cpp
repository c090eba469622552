// The main window as the host of the database windows: the MDI children and
// their limit, New and Open, files named on the command line or dropped on
// the window, and the waiting while a child is busy.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "Cp1251.h"
#include "command_line.h"
#include "database_window.h"
#include "main_form.h"

using namespace cp1251_literals;

namespace {

// The local .dbf files a drag carries; empty when it carries anything else.
std::vector<std::string> DroppedDatabases(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        const QString file = url.toLocalFile();
        if (!url.isLocalFile() || !IsDatabaseFileName(QFile::encodeName(file).toStdString())) return {};
        paths.push_back(QFile::encodeName(file).toStdString());
    }
    return paths;
}

}  // namespace

bool TMainForm::MayOpenChild() {
    if (MdiChildCount() < kMaxMdiChildren) return true;
    ShowSystemMessage("Слишком много открытых окон! Закройте несколько и повторите операцию!"_cp, "", kMessageError);
    return false;
}

QList<QMdiSubWindow*> TMainForm::MdiChildren() const {
    return mdiArea_->subWindowList(QMdiArea::CreationOrder);
}

int TMainForm::MdiChildCount() const {
    return static_cast<int>(mdiArea_->subWindowList().size());
}

QList<QWidget*> TMainForm::ChildForms() const {
    QList<QWidget*> forms;
    for (QMdiSubWindow* child : MdiChildren())
        if (child->widget()) forms.append(child->widget());
    return forms;
}

void TMainForm::BringForward(QWidget* form) {
    for (QMdiSubWindow* child : MdiChildren()) {
        if (child->widget() != form) continue;
        child->showNormal();
        mdiArea_->setActiveSubWindow(child);
    }
}

void TMainForm::ChildBusyChanged(bool busy) {
    busyChildren_ += busy ? 1 : -1;
    // Opening another file meanwhile would stack one long loop inside another.
    ActMenu_New->setEnabled(!ChildrenBusy());
    ActMenu_Open->setEnabled(!ChildrenBusy());
    if (!ChildrenBusy() && closePending_) {
        closePending_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

bool TMainForm::CreateDatabaseWindow() {
    return !ChildrenBusy() && ::CreateDatabaseWindow(*this) != nullptr;
}

bool TMainForm::OpenDatabaseFile(const std::string& path) {
    return !ChildrenBusy() && ::OpenDatabaseFile(*this, path);
}

void TMainForm::OpenDatabaseFiles(const std::vector<std::string>& paths) {
    QPointer<TMainForm> self(this);
    for (const std::string& path : paths) {
        // Closing the program while a file loads ends the list.
        if (!self || closePending_ || !isVisible()) return;
        OpenDatabaseFile(path);
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!ChildrenBusy() && !DroppedDatabases(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = DroppedDatabases(event->mimeData());
    if (ChildrenBusy() || paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Loading runs after the drop has finished, not inside the drag.
    QTimer::singleShot(0, this, [this, paths] { OpenDatabaseFiles(paths); });
}
