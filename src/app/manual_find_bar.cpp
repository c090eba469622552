/*
 * Searches a QTextEdit page from a bar that starts hidden and appears through Open. Each edit of
 * the text restarts the search at the start of the current match. Enter, Shift+Enter and the two
 * buttons step forward or back, each wrapping once round the page. A failed search shows the red
 * label and tints the field; Esc or the close button hides the bar, clears that state and gives
 * the page the focus.
 */
#include "manual_find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>

#include "pictures.h"

namespace {

QToolButton* BarButton(QWidget* parent, const QString& picture, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setIcon(ActionIcon(LoadPicture(picture, 20)));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

ManualFindBar::ManualFindBar(QTextEdit& page, QWidget* parent) : QWidget(parent), page_(page) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(new QLabel(QStringLiteral("Найти:"), this));
    ED_Find = new QLineEdit(this);
    ED_Find->setClearButtonEnabled(true);
    ED_Find->setMinimumWidth(260);
    row->addWidget(ED_Find);
    BTN_Previous = BarButton(this, QStringLiteral("back"), QStringLiteral("Найти предыдущее (Shift+Enter)"));
    BTN_Next = BarButton(this, QStringLiteral("find_next"), QStringLiteral("Найти следующее (Enter)"));
    row->addWidget(BTN_Previous);
    row->addWidget(BTN_Next);
    LB_NotFound = new QLabel(QStringLiteral("Не найдено"), this);
    LB_NotFound->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    LB_NotFound->hide();
    row->addWidget(LB_NotFound);
    row->addStretch();
    BTN_Close = BarButton(this, QStringLiteral("close"), QStringLiteral("Закрыть поиск (Esc)"));
    row->addWidget(BTN_Close);

    // textEdited fires only on the user's typing, so text set from code starts no search.
    connect(ED_Find, &QLineEdit::textEdited, this, &ManualFindBar::TextEdited);
    connect(BTN_Next, &QToolButton::clicked, this, [this] { FindNext(false); });
    connect(BTN_Previous, &QToolButton::clicked, this, [this] { FindNext(true); });
    connect(BTN_Close, &QToolButton::clicked, this, &ManualFindBar::CloseBar);
    hide();
}

void ManualFindBar::Open() {
    show();
    ED_Find->setFocus(Qt::ShortcutFocusReason);
    ED_Find->selectAll();
}

bool ManualFindBar::FindNext(bool backward) {
    const QString text = ED_Find->text();
    if (text.isEmpty()) {
        ShowFound(true);
        return false;
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // QTextEdit::find starts at the page's cursor and, on success, selects the match and moves the
    // cursor to it.
    bool found = page_.find(text, flags);
    if (!found) {
        // Round the end of the page to its other end, once; a text that is
        // nowhere leaves the reader where he was.
        const QTextCursor before = page_.textCursor();
        QTextCursor cursor = before;
        // Example, searching forward for a word found only near the top while the cursor is past
        // its last occurrence: the first find fails, the cursor goes to Start, and the second find
        // selects the occurrence at the top.
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        page_.setTextCursor(cursor);
        found = page_.find(text, flags);
        if (!found) page_.setTextCursor(before);
    }
    ShowFound(found);
    return found;
}

void ManualFindBar::TextEdited() {
    // Typing goes on from where the last match began, so that the match grows in place.
    QTextCursor cursor = page_.textCursor();
    // Example: 'ab' matched at positions 40 to 42; typing 'c' puts the cursor back at 40, so an
    // 'abc' starting there is selected in the same spot.
    cursor.setPosition(cursor.selectionStart());
    page_.setTextCursor(cursor);
    FindNext(false);
}

void ManualFindBar::ShowFound(bool found) {
    LB_NotFound->setVisible(!found);
    ED_Find->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #FFD0D0; }"));
}

void ManualFindBar::CloseBar() {
    hide();
    ShowFound(true);
    page_.setFocus(Qt::OtherFocusReason);
}

void ManualFindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CloseBar();
        return;
    }
    // The line edit passes Enter on to its parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        FindNext(event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QWidget::keyPressEvent(event);
}
