// The clipboard commands of the database window as a user drives them:
// copy and paste of addresses and keys between windows, the texts for other
// programs, the hidden spreadsheet import, the paste commands' states and
// the window while a paste settles its default keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

#include "Cp1251.h"
#include "ShadowLabel.h"
#include "child_form.h"
#include "control_types.h"
#include "database_window.h"
#include "key_text.h"
#include "question_dialog.h"
#include "window_fixtures.h"

using namespace cp1251_literals;

namespace {

// The text a paste or an import reports when it cannot read the clipboard. LastMessage appends an
// empty detail and kind 1, so tests compare against kInvalidFormat + "||1".
const std::string kInvalidFormat = "Буфер обмена содержит недопустимый формат!";
// Reported once for each pasted line whose address and key are already in the window. The
// round-trip test counts four of them for four skipped lines.
const std::string kDuplicate = "Такой адрес и ключ были уже добавлены ранее!";

// Adds to WindowTest clipboard access in UTF-8, clicks on grid cells, a reading of the two paste
// commands' states and the key grid as text.
class ClipboardTest : public WindowTest {
protected:
    // Clearing first stops text copied in one test from turning on another test's paste commands
    // or being pasted into its window.
    void SetUp() override { QApplication::clipboard()->clear(); }

    // The test literals are UTF-8 source text, so they are decoded as UTF-8 to reach the clipboard
    // as proper Unicode rather than as raw bytes.
    static void SetClipboard(const char* utf8) { QApplication::clipboard()->setText(QString::fromUtf8(utf8)); }
    // toStdString converts to UTF-8, so the result compares directly with the Cyrillic literals in
    // the tests.
    static std::string ClipboardUtf8() { return QApplication::clipboard()->text().toStdString(); }

    static void Click(StringGrid& grid, int line, int col = 1, Qt::KeyboardModifiers modifiers = {}) {
        // Clicks the centre of the cell. A Shift click extends the selection from the line clicked
        // before, which is how the copy tests pick a range of lines.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.CellRect(col, line).center());
    }
    // The paste commands as the window's next paint leaves them: "Paste, Paste keys" as 1 and 0.
    static std::string PasteStates(TChildForm& form) {
        // The forced paint comes first so the states match the clipboard just set. The parse-count
        // test relies on repaints with an unchanged clipboard not parsing again.
        form.repaint();
        return std::string(form.ActMenu_Paste->isEnabled() ? "1" : "0") +
               (form.ActMenu_PasteKey->isEnabled() ? "1" : "0");
    }
    TChildForm* NewWindow() {
        TChildForm* form = CreateDatabaseWindow(host);
        // The host is settled once so the new window is fully in place before the test reads or
        // triggers its commands.
        TestHost::Settle();
        return form;
    }
    // The last status-line message as UTF-8, "text|detail|kind".
    std::string LastMessage() const {
        // An empty string when nothing was reported, so a test can expect "" after a paste that
        // raised no message.
        if (host.report.messages.empty()) return "";
        const auto& m = host.report.Last();
        // Report texts are held in CP1251 and converted to UTF-8 here. The kind goes last as a
        // number; for example, the duplicate message reads kDuplicate + "||1".
        return cp1251::ToUtf8(m.text) + "|" + cp1251::ToUtf8(m.detail) + "|" + std::to_string(m.kind);
    }
    static std::vector<std::string> KeyLines(const TChildForm& form) {
        std::vector<std::string> lines;
        for (int line = 1; line < form.SG_Keys->RowCount(); ++line) lines.push_back(LineText(*form.SG_Keys, line));
        return lines;
    }
};

// Copy with keys writes one line per key row. Paste rebuilds addresses and keys in an empty
// window, and pasting back into the source window skips every line as a duplicate.
TEST_F(ClipboardTest, CopyWithKeysThenPasteIntoAnEmptyWindowAndBackIntoItsOwn) {
    TChildForm* source = OpenThree();
    ASSERT_NE(source, nullptr);
    Click(*source->SG_Streets, 2);
    Click(*source->SG_Streets, 3, 1, Qt::ShiftModifier);
    ASSERT_TRUE(source->ActMenu_Copy->isEnabled());
    source->ActMenu_Copy->trigger();
    // Each key row gives seven tab-separated fields: street, house, corpus, entrance, key, comment
    // and the default flag. The flag is 1 on the rows that are default in the key grid.
    EXPECT_EQ(ClipboardUtf8(),
              "Мира\t12а\t0\t2\t0300000000000001\t\t1\n"
              "Мира\t12а\t0\t2\t0400000000000001\tзапасной\t0\n"
              "Мира\t12/3\t1\t0\t0500000000000001\t\t0\n"
              "Мира\t12/3\t1\t0\t0600000000000001\t\t1\n");
    // Saved so the paste back can be shown to leave the source's keys exactly as they were.
    const auto sourceKeys = KeyLines(*source);

    TChildForm* target = NewWindow();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(PasteStates(*target), "10") << "no address to paste keys under";
    target->ActMenu_Paste->trigger();
    // The four pasted lines make two addresses, one for each house, as the two street lines below
    // show.
    ASSERT_EQ(target->Model().Rows.size(), 4u);
    EXPECT_EQ(LineText(*target->SG_Streets, 1), "0|Мира|12а|-|2");
    EXPECT_EQ(LineText(*target->SG_Streets, 2), "0|Мира|12/3|1|-");
    EXPECT_EQ(KeyLines(*target),
              (std::vector<std::string>{"1|03 00 00 00 00 00 00 01|", "0|04 00 00 00 00 00 00 01|запасной"}))
        << "the same default keys";
    EXPECT_TRUE(target->Modified());
    // A paste with nothing refused reports nothing at all, not even a success line.
    EXPECT_EQ(host.report.messages.size(), 0u);

    // Back into the window it came from: every line is there already.
    source->ActMenu_Paste->trigger();
    // OpenThree's file holds six rows, and all four pasted lines were refused, so the count is
    // unchanged.
    EXPECT_EQ(source->Model().Rows.size(), 6u);
    EXPECT_EQ(KeyLines(*source), sourceKeys);
    EXPECT_EQ(LastMessage(), kDuplicate + "||1");
    EXPECT_EQ(host.report.messages.size(), 4u) << "one message for each line skipped";
    EXPECT_FALSE(source->Modified()) << "nothing was added: the rows are still the file's";
    EXPECT_FALSE(source->ActMenu_Undo->isEnabled()) << "and nothing to take back";
}

// The cases paste into the same window one after another, so the second case still sees the
// Абрикосовая 1 row that the first case kept.
TEST_F(ClipboardTest, PasteStopsAtAFaultyLineAndKeepsTheLinesBefore) {
    TChildForm* form = NewWindow();
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> lines;  // of the address grid afterwards
        std::string keyLine;             // the first of the key grid
        // True when the paste must end with the invalid-format message. False when it must leave
        // no message at all.
        bool refused;
    } cases[] = {
        {"a key of 15 digits on line 2",
         "Абрикосовая\t1\t0\t0\t0700000000000001\t\t0\nАбрикосовая\t2\t0\t0\t070000000000001\t\t1\n",
         {"0|Абрикосовая|1|-|-"},
         "1|07 00 00 00 00 00 00 01|",
         true},
        // The first pair is no check byte of the rest, and stays as written.
        {"a spaced key",
         "Берёзовая\t3\t0\t1\tab 00 00 00 00 00 00 01\tx\t0\n",
         {"0|Абрикосовая|1|-|-", "0|Берёзовая|3|-|1"},
         "1|07 00 00 00 00 00 00 01|",
         false},
    };
    for (const auto& c : cases) {
        // Cleared for each case so LastMessage shows only that case's outcome.
        host.report.messages.clear();
        SetClipboard(c.text);
        // The Execute slot is called directly, so the paste runs whatever the action's enabled
        // state.
        form->ActMenu_PasteExecute();
        std::vector<std::string> lines;
        for (int line = 1; line < form->SG_Streets->RowCount(); ++line)
            lines.push_back(LineText(*form->SG_Streets, line));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(LineText(*form->SG_Keys, 1), c.keyLine) << c.name;
        EXPECT_EQ(LastMessage(), c.refused ? kInvalidFormat + "||1" : "") << c.name;
        // Modified in both cases. In the first, the line before the faulty one was added.
        EXPECT_TRUE(form->Modified()) << c.name;
    }
    // Rows.back() is the Берёзовая row, the last one pasted. Its key was written in lower case
    // with spaces and is stored as sixteen upper-case digits.
    EXPECT_EQ(form->Model().Rows.back().KeyHex, "AB00000000000001") << "stored without its spaces";
}

// CopyClipboard writes addresses without keys, and CopyClipboardKeys writes the key grid's
// selected lines. Neither text is accepted back by Paste.
TEST_F(ClipboardTest, TheAddressListAndTheKeyBlockAreForOtherPrograms) {
    TChildForm* form = OpenThree();
    ASSERT_NE(form, nullptr);
    Click(*form->SG_Streets, 1);
    Click(*form->SG_Streets, 3, 1, Qt::ShiftModifier);
    form->ActMenu_CopyClipboard->trigger();
    // One line per selected address with four fields: street, house, corpus and entrance. Ленина
    // has an empty house field.
    EXPECT_EQ(ClipboardUtf8(), "Ленина\t\t7\t3\nМира\t12а\t0\t2\nМира\t12/3\t1\t0\n");
    // Four fields are no address text: Paste is off, and refuses it when run all the same.
    EXPECT_EQ(PasteStates(*form), "00");
    // Run directly despite the disabled action. It reports the invalid format and leaves the six
    // rows untouched.
    form->ActMenu_PasteExecute();
    EXPECT_EQ(LastMessage(), kInvalidFormat + "||1");
    EXPECT_EQ(form->Model().Rows.size(), 6u);

    Click(*form->SG_Streets, 1);
    Click(*form->SG_Keys, 1, 0);
    Click(*form->SG_Keys, 2, 2, Qt::ShiftModifier);
    form->ActMenu_CopyClipboardKeys->trigger();
    // Each key line reads default flag, spaced key, comment and an empty fourth field, each field
    // ending in a tab.
    EXPECT_EQ(ClipboardUtf8(), "1\t01 00 00 00 00 00 00 01\tу двери\t\n0\t02 00 00 00 00 00 00 01\t\t\n");

    TChildForm* empty = NewWindow();
    ASSERT_NE(empty, nullptr);
    // A new window has no keys, so the command is off. Running its slot anyway reports the no-data
    // message with kind 0 instead of writing the clipboard.
    EXPECT_FALSE(empty->ActMenu_CopyClipboardKeys->isEnabled());
    empty->ActMenu_CopyClipboardKeysExecute();
    EXPECT_EQ(LastMessage(), "Нет данных для копирования!||0");
}

TEST_F(ClipboardTest, KeysCopiedFromOneAddressArePastedUnderAnotherNoneAsDefault) {
    // Three keys under Мира 1, with 01 the default, and one default key under Мира 2.
    TChildForm* form = Open(WriteDatabase(
        dir.File("keys.dbf"),
        {Row("Мира", "1", 0, 0, "0100000000000001", true), Row("Мира", "1", 0, 0, "0200000000000001", false, "б"),
         Row("Мира", "1", 0, 0, "0300000000000001"), Row("Мира", "2", 0, 0, "0900000000000001", true)}));
    ASSERT_NE(form, nullptr);
    Click(*form->SG_Keys, 1);
    Click(*form->SG_Keys, 3, 1, Qt::ShiftModifier);
    form->ActMenu_CopyKey->trigger();
    // Key copy writes only the key and its comment, one line per key. Paste keys accepts this text
    // and Paste does not, hence "01".
    EXPECT_EQ(ClipboardUtf8(), "0100000000000001\t\n0200000000000001\tб\n0300000000000001\t\n");
    EXPECT_EQ(PasteStates(*form), "01");

    // Мира 2 becomes the current address, so the pasted keys go under it.
    Click(*form->SG_Streets, 2);
    form->ActMenu_PasteKey->trigger();
    // Key text carries no default flag. The three keys therefore arrive as non-default and 09
    // keeps the default.
    EXPECT_EQ(KeyLines(*form), (std::vector<std::string>{"0|01 00 00 00 00 00 00 01|", "0|02 00 00 00 00 00 00 01|б",
                                                         "0|03 00 00 00 00 00 00 01|", "1|09 00 00 00 00 00 00 01|"}));
    EXPECT_EQ(form->SG_Streets->Row(), 2) << "still under Мира 2";
    EXPECT_TRUE(form->Modified());

    // Under the address they came from they are all there already.
    Click(*form->SG_Streets, 1);
    form->ActMenu_PasteKey->trigger();
    // Four file rows plus the three pasted under Мира 2. The paste under Мира 1 added nothing.
    EXPECT_EQ(form->Model().Rows.size(), 7u);
    EXPECT_EQ(LastMessage(), kDuplicate + "||1");
}

// Each paste command is on when the clipboard text parses as its kind. Text of neither kind turns
// both off.
TEST_F(ClipboardTest, PasteCommandsFollowTheClipboard) {
    TChildForm* form = OpenThree();
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* text;
        const char* states;  // Paste, Paste keys
    } cases[] = {
        {"", "11"},  // the empty text is well formed address text and key text alike
        {"Мира\t1\t0\t0\t0100000000000001\t\t1\n", "10"},
        {"0100000000000001\tкомментарий\n", "01"},
        {"Мира 1\n", "00"},
    };
    for (const auto& c : cases) {
        SetClipboard(c.text);
        // Each case sets the clipboard, and the states are read after the repaint inside
        // PasteStates.
        EXPECT_EQ(PasteStates(*form), c.states) << c.text;
    }

    // An empty clipboard: Paste adds nothing, so the rows are still the file's.
    QApplication::clipboard()->clear();
    EXPECT_EQ(PasteStates(*form), "11");
    form->ActMenu_Paste->trigger();
    EXPECT_EQ(form->Model().Rows.size(), 6u);
    EXPECT_FALSE(form->Modified());
    // An empty paste neither changes the rows nor marks the window modified, and it reports
    // nothing.
    EXPECT_EQ(host.report.messages.size(), 0u);
}

// PasteCheck counts its parses in Checks. Only a change of the clipboard text adds one; repaints
// and a change of current address do not.
TEST_F(ClipboardTest, TheClipboardIsParsedAgainOnlyWhenItChanged) {
    TChildForm* form = OpenThree();
    ASSERT_NE(form, nullptr);
    SetClipboard("Мира\t1\t0\t0\t0100000000000001\t\t1\n");
    EXPECT_EQ(PasteStates(*form), "10");
    // The baseline, taken after the first parse of this text.
    const int checks = form->PasteCheck().Checks();
    for (int i = 0; i < 3; ++i) form->repaint();
    Click(*form->SG_Streets, 3);  // another current address
    // Refreshing the views after moving to another address must not parse the unchanged text
    // again.
    form->UpdateViews(false);
    EXPECT_EQ(PasteStates(*form), "10");
    EXPECT_EQ(form->PasteCheck().Checks(), checks) << "repaints with the same clipboard";

    SetClipboard("0100000000000001\t\n");
    EXPECT_EQ(PasteStates(*form), "01");
    EXPECT_EQ(form->PasteCheck().Checks(), checks + 1);
    // Copying from the window changes the clipboard too.
    form->ActMenu_Copy->trigger();
    // The count rises as soon as Copy sets the clipboard, before any repaint. The repaint that
    // follows adds no further parse.
    EXPECT_EQ(form->PasteCheck().Checks(), checks + 2);
    EXPECT_EQ(PasteStates(*form), "10");
    EXPECT_EQ(form->PasteCheck().Checks(), checks + 2);

    // The states follow the address list without a parse.
    SetClipboard("");
    // Both the empty text and the cleared clipboard leave the states at "11". The count taken next
    // is the base for the final check.
    QApplication::clipboard()->clear();
    EXPECT_EQ(PasteStates(*form), "11");
    const int cleared = form->PasteCheck().Checks();
    // Rows are emptied directly in the model, so there is no current address to put keys under.
    // Paste keys goes off while the cached parse stays in use.
    form->Model().Rows.clear();
    form->UpdateViews(false);
    EXPECT_EQ(PasteStates(*form), "10");
    EXPECT_EQ(form->PasteCheck().Checks(), cleared);
}

TEST_F(ClipboardTest, TheHiddenImportOfSpreadsheetText) {
    TChildForm* form = OpenThree();
    ASSERT_NE(form, nullptr);
    QPushButton* button = form->BTN_ImportExcel;
    ASSERT_NE(button, nullptr);
    // The button is hidden from users but still works when clicked from code.
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(button->text(), QStringLiteral("Import from Excel"));
    EXPECT_EQ(button->size(), QSize(145, 25));

    // Cells are separated by tabs and lines by CR LF. The first cell holds street and house, with
    // an optional /corpus-entrance, and the second cell an optional key.
    SetClipboard("Мира 5/1-2\tкл01\t\t\r\nАбрикосовая 3\t\t\t\r\n");
    button->click();
    // OpenThree shows three addresses and the import adds two, giving the 5 in the message.
    EXPECT_EQ(LastMessage(), "Импорт произведен успешно! |5|0") << "the number of address lines";
    EXPECT_EQ(LineText(*form->SG_Streets, 1), "0|Абрикосовая|3|-|-");
    EXPECT_EQ(KeyLines(*form), (std::vector<std::string>{"1|00 00 00 00 00 00 00 00|"})) << "an address without keys";
    const auto& rows = form->Model().Rows;
    // Found by house 5, which only the imported Мира row has.
    const auto mira = std::find_if(rows.begin(), rows.end(), [](const BaseRecord& r) { return r.House == "5"; });
    ASSERT_NE(mira, rows.end());
    EXPECT_EQ(mira->Street, "Мира"_cp);
    EXPECT_EQ(mira->Corpus, 1);
    EXPECT_EQ(mira->Entrance, 2);
    std::string checked = mira->KeyHex;
    // SetKeyCrc is run on a copy. The stored key equalling the result shows the import already set
    // the check byte.
    ASSERT_TRUE(SetKeyCrc(checked, false));
    EXPECT_EQ(mira->KeyHex, checked) << "the named key gets its check byte";
    // The first pair is the check byte, so only the fourteen digits after it are compared with
    // what the key cell yields.
    EXPECT_EQ(mira->KeyHex.substr(2), "00000BF3A91101");
    EXPECT_TRUE(mira->KeyDef) << "the only key of its address is its default";
    EXPECT_TRUE(form->Modified());

    // A line of two cells stops the import; the line before it stays.
    host.report.messages.clear();
    // The second line has only two cells.
    SetClipboard("Мира 6\t\t\t\nМира 7\t\n");
    form->BTN_ImportExcelClick();
    EXPECT_EQ(LastMessage(), kInvalidFormat + "||1");
    EXPECT_EQ(host.report.messages.size(), 1u) << "no success";
    // Five addresses before, plus Мира 6 from the line that came before the faulty one.
    EXPECT_EQ(form->SL_CountFilterRecords->Caption(), "6");
}

// For each command, the report's onProcess hook fires while the command lets pending messages run.
// There the window must refuse a second run of the command, a copy and its own closing.
TEST_F(ClipboardTest, PasteAndImportKeepTheWindowBusyWhileTheyLetMessagesRun) {
    struct Case {
        const char* name;
        void (TChildForm::*command)();
        const char* text;
    } cases[] = {
        {"paste", &TChildForm::ActMenu_PasteExecute, "Абрикосовая\t1\t0\t0\t0700000000000001\t\t0\n"},
        {"import", &TChildForm::BTN_ImportExcelClick, "Абрикосовая 1\t\t\t\n"},
    };
    for (const auto& c : cases) {
        TChildForm* form = OpenThree();
        ASSERT_NE(form, nullptr) << c.name;
        SetClipboard(c.text);
        int seen = 0;
        host.report.onProcess = [&] {
            // Only the first call checks and retries. Later calls, including any from the nested
            // attempts, return at once.
            if (seen++ > 0) return;
            EXPECT_TRUE(form->Busy()) << c.name;
            EXPECT_FALSE(form->isEnabled()) << c.name;
            EXPECT_EQ(host.busyChildren, 1) << c.name;
            // Another command and the closing wait for the command to end.
            (form->*c.command)();
            form->ActMenu_CopyExecute();
            // close is refused while busy. The settle below shows it is put off rather than
            // dropped.
            EXPECT_FALSE(form->close()) << c.name;
        };
        // Read before the command so the later comparison proves the nested copy wrote nothing.
        const std::string before = ClipboardUtf8();
        (form->*c.command)();
        // Removed before the next case, because the lambda holds references to this iteration's
        // form and counter.
        host.report.onProcess = nullptr;
        EXPECT_GT(seen, 0) << c.name;
        EXPECT_EQ(host.busyChildren, 0) << c.name;
        // OpenThree's six rows plus the one row pasted or imported.
        EXPECT_EQ(form->Model().Rows.size(), 7u) << c.name << ": added once";
        EXPECT_EQ(ClipboardUtf8(), before) << c.name << ": nothing was copied meanwhile";
        EXPECT_TRUE(form->Modified());

        // The close put off comes now, and asks about the pasted rows.
        host.questionAnswers = {mrNo};
        const int asked = host.questionsAsked;
        // Settling runs the close that was put off during the command.
        TestHost::Settle();
        EXPECT_EQ(host.questionsAsked, asked + 1) << c.name;
        EXPECT_TRUE(Windows(host).empty()) << c.name;
    }
}

}  // namespace
