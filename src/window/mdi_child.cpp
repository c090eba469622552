/*
 * Provides helpers for MDI children: a tool bar strip on a tiled background, a callback that runs
 * whenever a child frame becomes active, and a width change that applies only to restored frames.
 */
#include "mdi_child.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QToolBar>
#include <algorithm>

QWidget* ToolBarDock(QWidget* parent, QToolBar* bar, const QPixmap& background) {
    auto* holder = new QWidget(parent);
    holder->setAutoFillBackground(true);
    QPalette palette = holder->palette();
    // A pixmap brush tiles the picture across the strip.
    palette.setBrush(QPalette::Window, QBrush(background));
    holder->setPalette(palette);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(2, 0, 2, 0);
    row->addWidget(bar);
    row->addStretch();
    bar->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
    bar->setIconSize(QSize(32, 32));
    return holder;
}

void FollowActivation(QMdiSubWindow* frame, QObject* receiver, std::function<void()> activated) {
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, receiver,
                     [activated](Qt::WindowStates before, Qt::WindowStates now) {
                         // Only a change from inactive to active calls back; a state change while
                         // the frame is already active does not.
                         if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) activated();
                     });
    // Covers a frame that is already active when connected, since no change signal will come for
    // that state.
    if (frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame) activated();
}

void SetRestoredFrameWidth(QWidget& form, int width) {
    // A form that is not shown in an MDI frame is left alone, and its height is never changed.
    auto* frame = qobject_cast<QMdiSubWindow*>(form.parentWidget());
    if (frame && !frame->isMaximized() && !frame->isMinimized())
        frame->resize(std::max(width, frame->minimumWidth()), frame->height());
}
