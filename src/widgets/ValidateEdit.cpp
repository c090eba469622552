/*
 * Line edit that passes every way text can enter (typed keys, input method commits, the paste
 * shortcut, the context menu paste, and the middle-button selection paste) through the filter held
 * in settings_ whenever Filtered() is true. Typed text is fed to the base QLineEdit one character
 * at a time after FProcessKey accepts it, and pasted text goes through FilterPasteText and, for
 * numeric types, a check of the whole result. color_ starts as the palette's base colour and is
 * pushed back into the palette by PaintColor.
 */
#include "ValidateEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include "Cp1251.h"
#include "control_types.h"
#include "qt_text.h"

TValidateEdit::TValidateEdit(QWidget* parent) : QLineEdit(parent), color_(FromQColor(palette().color(QPalette::Base))) {
    // A drop would put unfiltered text into the box.
    setAcceptDrops(false);
}

void TValidateEdit::fSetValidateType(TValidateType type) {
    SetValidateType(settings_, type);
}

void TValidateEdit::fSetValidateString(std::string_view validateString) {
    SetValidateString(settings_, validateString);
}

void TValidateEdit::fSetColorHTML(std::string_view text) {
    color_.SetText(text);
    // The ignore text is stored but leaves the palette as it is.
    if (text != kIgnoreColorText) PaintColor();
}

void TValidateEdit::fSetColor(uint32_t color) {
    color_.SetColor(color);
    PaintColor();
}

void TValidateEdit::PaintColor() {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(color_.Color()));
    setPalette(colours);
}

void TValidateEdit::fSetText(std::string_view text) {
    setText(ToQString(text));
}

std::string TValidateEdit::Text() const {
    return FromQString(text());
}

void TValidateEdit::keyPressEvent(QKeyEvent* event) {
    // The paste shortcut is caught before the character filter so that clipboard text is filtered
    // as a whole by WMPaste.
    if (event->matches(QKeySequence::Paste)) {
        if (!Filtered()) return QLineEdit::keyPressEvent(event);
        event->accept();
        return WMPaste();
    }
    const QString text = event->text();
    // Keys without a character (arrows, Delete, function keys) are not filtered.
    if (text.isEmpty() || text.front().unicode() == 127) return QLineEdit::keyPressEvent(event);
    event->accept();
    for (QChar typed : text) {
        char ch;
        const bool known = cp1251::FromUnicode(typed.unicode(), ch);
        // A character without a CP1251 code belongs to no class.
        if (Filtered() && !known) continue;
        const std::string current = Text();
        // The filter sees the text, the insertion point (the selection start if there is one), and
        // the selection length in UTF-16 units.
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        if (!FProcessKey(settings_, EditState{current, start, static_cast<int>(selectedText().size())}, ch)) continue;
        emit OnKeyPress(ch);
        // A character left at 0 after OnKeyPress is dropped.
        if (ch == 0) continue;
        // When unfiltered, a character without a CP1251 code is passed on as the original QChar.
        const QString passed = known ? ToQString(std::string(1, ch)) : QString(typed);
        // Each accepted character becomes its own key event, so the next character is checked
        // against text that already contains this one.
        QKeyEvent single(event->type(), event->key(), event->modifiers(), passed, event->isAutoRepeat());
        QLineEdit::keyPressEvent(&single);
        // Enter and Escape go on to the dialog when the edit box leaves them.
        event->setAccepted(single.isAccepted());
    }
}

void TValidateEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!Filtered() || event->commitString().isEmpty()) return QLineEdit::inputMethodEvent(event);
    // A committed text is typed character by character through the filter.
    const QString committed = event->commitString();
    // The preedit part goes through unchanged with the commit string removed, and the committed
    // characters are then replayed as key events with key code 0.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    for (QChar ch : committed) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        keyPressEvent(&key);
    }
}

void TValidateEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (!Filtered()) return QLineEdit::contextMenuEvent(event);
    QMenu* menu = createStandardContextMenu();
    // popup does not block, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QStringLiteral("edit-paste")) continue;
        // The paste action's own connection is dropped so that only WMPaste runs.
        action->disconnect();
        connect(action, &QAction::triggered, this, &TValidateEdit::WMPaste);
    }
    menu->popup(event->globalPos());
}

void TValidateEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The X11 selection paste of the middle button goes through the filter too.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (Filtered() && event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        event->accept();
        return PasteText(clipboard->text(QClipboard::Selection));
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TValidateEdit::WMPaste() {
    if (!Filtered()) return paste();
    PasteText(QGuiApplication::clipboard()->text());
}

void TValidateEdit::PasteText(const QString& pasted) {
    const QString remembered = text();
    // insert replaces any selection with the kept text. An empty result inserts nothing, but the
    // numeric check below still runs.
    const std::string kept = FilterPasteText(settings_, FromQString(pasted));
    if (!kept.empty()) insert(ToQString(kept));
    if (!IsNumericType(settings_.ValidateType)) return;
    const auto number = PastedNumberText(settings_, Text());
    // If the whole text is not an acceptable number, the text from before the paste is put back.
    setText(number ? ToQString(*number) : remembered);
}
