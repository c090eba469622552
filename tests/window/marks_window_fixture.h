#pragma once
// A database window driven through its marks, filters and searches as a user
// drives them: clicks on address lines, Space, the tool panel's panels,
// edits and buttons.

#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "GradientCheck.h"
#include "XpButton.h"
#include "window_fixtures.h"

class MarksWindowTest : public WindowTest {
protected:
    TChildForm* OpenRows(std::vector<BaseRecord> rows) {
        form = Open(WriteDatabase(dir.File("keys.dbf"), std::move(rows)));
        return form;
    }
    TChildForm* OpenThree() { return OpenRows(ThreeAddresses()); }
    StringGrid& Streets() { return *form->SG_Streets; }
    StringGrid& Keys() { return *form->SG_Keys; }
    void Click(int line, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(Streets().viewport(), Qt::LeftButton, modifiers, Streets().CellRect(1, line).center());
    }
    void ClickKey(int col, int line) {
        QTest::mouseClick(Keys().viewport(), Qt::LeftButton, {}, Keys().CellRect(col, line).center());
    }
    void Space() { QTest::keyClick(&Streets(), Qt::Key_Space); }
    // Marks line after line as a user does: a click, then Space.
    void Mark(std::initializer_list<int> lines) {
        for (int line : lines) {
            Click(line);
            Space();
        }
    }
    void ClickPanel(TGradientCheck* panel) { QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(6, 6)); }
    // Typed character by character (keyClicks would lose the Cyrillic ones).
    void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // The streets of the address lines, UTF-8, as "Ленина|Мира".
    std::string Lines() {
        std::string out;
        for (int line = 1; line < Streets().RowCount(); ++line)
            out += (line > 1 ? "|" : "") + cp1251::ToUtf8(Streets().Cell(1, line)) + " " +
                   cp1251::ToUtf8(Streets().Cell(2, line));
        return out;
    }
    // The mark digits of the address lines, as "101".
    std::string Marks() {
        std::string out;
        for (int line = 1; line < Streets().RowCount(); ++line) out += Streets().Cell(0, line);
        return out;
    }
    std::string LastMessage() { return host.report.messages.empty() ? "" : cp1251::ToUtf8(host.report.Last().text); }

    TChildForm* form = nullptr;
};
