#pragma once
// Driving the editing commands and the address dialog as a user does: the
// dialog's script runs while it is shown, keys go to whatever has the focus.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>

#include "Cp1251.h"
#include "add_streets_dialog.h"
#include "key_text.h"
#include "qt_text.h"
#include "window_fixtures.h"

class EditingTest : public WindowTest {
protected:
    // Plays the user in the next showings of the address dialog.
    void OnDialog(std::function<void(TAddStreetsDlg&)> script) { host.onAddStreets = std::move(script); }

    static QWidget* Focus() { return QApplication::focusWidget(); }

    // Types `text` into whatever has the focus, one character at a time,
    // so that a character that moves the focus sends the next one elsewhere.
    static void Type(const QString& text) {
        for (QChar c : text) {
            const Qt::Key code =
                c.unicode() < 128 ? QTest::asciiToKey(static_cast<char>(c.unicode())) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, Focus(), code, QString(c), Qt::NoModifier);
        }
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focus(), key, modifiers);
    }

    static std::string Text(const QLineEdit& edit) { return edit.text().toStdString(); }
    static std::string Street(const TAddStreetsDlg& dialog) { return cp1251::ToUtf8(dialog.DialogRow().Street); }

    // The key text of `digits` (14 hexadecimal digits) with its check byte.
    static std::string Key(const std::string& digits) {
        std::string key = "00" + digits;
        SetKeyCrc(key, false);
        return key;
    }

    // Every row, one a line: "Street House/Corpus-Entrance KEY[*] Report", UTF-8.
    std::string RowsText() const {
        std::string out;
        for (const BaseRecord& row : form->Model().Rows)
            out += cp1251::ToUtf8(row.Street) + " " + cp1251::ToUtf8(row.House) + "/" + std::to_string(row.Corpus) +
                   "-" + std::to_string(row.Entrance) + " " + row.KeyHex + (row.KeyDef ? "*" : "") +
                   (row.Report.empty() ? "" : " " + cp1251::ToUtf8(row.Report)) + "\n";
        return out;
    }

    // The address of the current line of the address grid, as the grid shows it.
    std::string CurrentLine() const { return LineText(*form->SG_Streets, form->SG_Streets->Row()); }
    // The status line's last message.
    std::string LastMessage() const {
        return host.report.messages.empty() ? "" : cp1251::ToUtf8(host.report.messages.back().text);
    }

    TChildForm* form = nullptr;
};
