// The editing commands of the database window, reached through the grids'
// keys and clicks as a user reaches them: deleting keys and addresses with
// their questions, the default key, editing and merging addresses, renaming
// streets, and the duplicate check.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <algorithm>

#include "ExtMaskEdit.h"
#include "ValidateEdit.h"
#include "XpButton.h"
#include "database_window.h"
#include "editing_fixture.h"

namespace {

// Clicks and double clicks on the shared form's grids, and the last confirmation text the host was
// asked.
class EditingCommandsTest : public EditingTest {
protected:
    void ClickKey(int line, int col = 1) {
        QTest::mouseClick(form->SG_Keys->viewport(), Qt::LeftButton, {}, form->SG_Keys->CellRect(col, line).center());
    }
    // A double click is a click and then the double press.
    void DoubleClickKey(int line, int col) {
        // Taken once so the click, the double press and the release all land on the same cell.
        const QPoint at = form->SG_Keys->CellRect(col, line).center();
        ClickKey(line, col);
        QTest::mouseDClick(form->SG_Keys->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(form->SG_Keys->viewport(), Qt::LeftButton, {}, at);
    }
    void ClickAddress(int line) {
        QTest::mouseClick(form->SG_Streets->viewport(), Qt::LeftButton, {},
                          form->SG_Streets->CellRect(1, line).center());
    }
    // Empty when no confirmation has been asked yet.
    std::string Confirmed() const { return host.confirmTexts.empty() ? "" : host.confirmTexts.back().toStdString(); }
};

// With two keys under an address, deleting one asks nothing and passes the default to the other.
// Deleting the last key asks first, because it takes the address too.
TEST_F(EditingCommandsTest, DeletingTheOnlyKeyAsksOneOfTwoDoesNotAndTheDefaultPassesOn) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    // Ленина /7-3: 01 (the default) on the current key line, 02 below it.
    QTest::keyClick(form->SG_Keys, Qt::Key_Delete);
    EXPECT_TRUE(host.confirmTexts.empty());
    // Only the first line of RowsText is compared. The "*" marks 02 as the default now.
    EXPECT_EQ(RowsText().substr(0, RowsText().find('\n')), "Ленина /7-3 0200000000000001*")
        << "the key now on the current line is the default";
    EXPECT_TRUE(form->Modified());

    // With no answer queued, the question goes unanswered as No and the address stays.
    QTest::keyClick(form->SG_Keys, Qt::Key_Delete);
    EXPECT_EQ(Confirmed(), "Будет удалён ключ вместе с адресом 'Ленина /7-3'!  Удалить?");
    EXPECT_NE(RowsText().find("Ленина"), std::string::npos) << "No keeps it";
    host.confirmAnswers = {true};
    QTest::keyClick(form->SG_Keys, Qt::Key_Delete);
    EXPECT_EQ(RowsText().find("Ленина"), std::string::npos);
    // The grid's first line plus the two Мира addresses left.
    EXPECT_EQ(form->SG_Streets->RowCount(), 3);

    // Мира 12а-2 is current now: deleting its second key leaves its default alone.
    EXPECT_EQ(CurrentLine(), "0|Мира|12а|-|2");
    ClickKey(2);
    QTest::keyClick(form->SG_Keys, Qt::Key_Delete);
    // Still two questions, so deleting one of two keys asked nothing.
    EXPECT_EQ(host.confirmTexts.size(), 2u);
    EXPECT_EQ(RowsText(),
              "Мира 12а/0-2 0300000000000001*\nМира 12/3/1-0 0500000000000001\nМира 12/3/1-0 0600000000000001*\n");
}

TEST_F(EditingCommandsTest, SpaceAndDoubleClickChooseTheDefaultEnterEditsTheKey) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    ClickAddress(3);  // Мира 12/3 1-0: 05, then 06 the default
    ClickKey(1);
    QTest::keyClick(form->SG_Keys, Qt::Key_Space);
    EXPECT_EQ(LineText(*form->SG_Keys, 1).substr(0, 2) + LineText(*form->SG_Keys, 2).substr(0, 2), "1|0|");
    EXPECT_TRUE(form->Modified());
    DoubleClickKey(2, 0);
    EXPECT_EQ(LineText(*form->SG_Keys, 1).substr(0, 2) + LineText(*form->SG_Keys, 2).substr(0, 2), "0|1|");
    EXPECT_EQ(host.addStreetsShown, 0) << "the picture column chooses, it does not edit";

    OnDialog([&](TAddStreetsDlg& d) {
        ASSERT_TRUE(d.ME_KeyHex->hasFocus());
        // The typed digits fill the key mask. The result is compared below with Key built from
        // 0000FF00000001.
        Type("ff");
        Press(Qt::Key_Tab);
        Type("в подвале");
        Press(Qt::Key_Return);
    });
    DoubleClickKey(1, 2);
    EXPECT_EQ(host.addStreetsShown, 1);
    // Flag 0 because 05 lost the default at the double click above.
    EXPECT_EQ(LineText(*form->SG_Keys, 1), "0|" + SpaceKeyText(Key("0000FF00000001")) + "|в подвале")
        << "edited in place, not moved until the next ordering";

    // Enter on a key line edits it too; OK without a change changes nothing.
    form->SetSaved();
    OnDialog([&](TAddStreetsDlg&) { Press(Qt::Key_Return); });
    QTest::keyClick(form->SG_Keys, Qt::Key_Return);
    // A second dialog was shown, this time opened by Enter.
    EXPECT_EQ(host.addStreetsShown, 2);
    EXPECT_FALSE(form->Modified());
}

TEST_F(EditingCommandsTest, AnAddressEditedIntoAnotherMergesWithItUnderOneDefault) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    ClickAddress(2);  // Мира 12а-2
    // The street becomes Ленина, the house is emptied and corpus 7 and entrance 3 are typed. Мира
    // 12а-2 thus turns into Ленина /7-3.
    OnDialog([&](TAddStreetsDlg& d) {
        d.CB_Streets->lineEdit()->selectAll();
        Type("Ленина");
        Press(Qt::Key_Tab);
        Press(Qt::Key_Backspace);  // the house was selected on the way in
        Type(" 7 3");
        Press(Qt::Key_Return);
    });
    QTest::keyClick(form->SG_Streets, Qt::Key_Return);
    // The merged address keeps 01 as its only default, and 03 has lost its mark.
    EXPECT_EQ(RowsText(),
              "Ленина /7-3 0100000000000001* у двери\n"
              "Ленина /7-3 0200000000000001\n"
              "Ленина /7-3 0300000000000001\n"
              "Ленина /7-3 0400000000000001 запасной\n"
              "Мира 12/3/1-0 0500000000000001\n"
              "Мира 12/3/1-0 0600000000000001*\n");
    // The grid's first line plus the two addresses left after the merge.
    EXPECT_EQ(form->SG_Streets->RowCount(), 3);
    EXPECT_TRUE(form->Modified());
}

TEST_F(EditingCommandsTest, StreetsThatDifferInCase) {
    form = Open(WriteDatabase(dir.File("case.dbf"), {Row("Ленина", "5", 0, 1, "0100000000000001", true),
                                                     Row("ленина", "5", 0, 1, "0200000000000001", true)}));
    ASSERT_NE(form, nullptr);
    ClickAddress(2);
    // Keys added to the second spelling stay with it, though the street box lists the first.
    OnDialog([&](TAddStreetsDlg&) {
        Type("ab");
        // Ctrl+Return adds the key and keeps the dialog open, so one dialog adds both ab and cd.
        Press(Qt::Key_Return, Qt::ControlModifier);
        Type("cd");
        Press(Qt::Key_Return);
    });
    form->ActMenu_NewKey->trigger();
    EXPECT_NE(RowsText().find("ленина 5/0-1 " + Key("0000AB00000001") + "\n"), std::string::npos) << RowsText();
    EXPECT_NE(RowsText().find("ленина 5/0-1 " + Key("0000CD00000001") + "\n"), std::string::npos) << RowsText();
    // The two file rows plus the two new keys.
    EXPECT_EQ(form->Model().Rows.size(), 4u);

    // Editing the second spelling's address offers the first spelling, and OK takes it.
    OnDialog([&](TAddStreetsDlg& d) {
        EXPECT_EQ(Street(d), "Ленина");
        Press(Qt::Key_Return);
    });
    ClickAddress(2);
    // OK with the offered spelling moves every ленина row under Ленина. The merged address keeps
    // one default, 01.
    form->ActMenu_EditRecord->trigger();
    EXPECT_EQ(RowsText().find("ленина"), std::string::npos) << RowsText();
    EXPECT_NE(RowsText().find("Ленина 5/0-1 0100000000000001*\n"), std::string::npos) << "the one default";
    EXPECT_NE(RowsText().find("Ленина 5/0-1 0200000000000001\n"), std::string::npos);
    EXPECT_EQ(form->Model().Rows.size(), 4u);
    const std::string rows = RowsText();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '*'), 1);
    // The grid's first line plus the single merged address.
    EXPECT_EQ(form->SG_Streets->RowCount(), 2);
}

TEST_F(EditingCommandsTest, RenamingAStreetRenamesEveryRowOfIt) {
    form = Open(WriteDatabase(
        dir.File("streets.dbf"),
        {Row("Мира", "1", 0, 0, "0100000000000001", true), Row("Мира", "2", 0, 0, "0200000000000001", true),
         Row("Мира", "2", 0, 0, "0300000000000001"), Row("мира", "3", 0, 0, "0400000000000001", true),
         Row("Садовая", "2", 0, 0, "0500000000000001", true)}));
    ASSERT_NE(form, nullptr);
    OnDialog([&](TAddStreetsDlg& d) {
        d.CB_Streets->lineEdit()->selectAll();
        Type("Садовая");
        Press(Qt::Key_Return);
    });
    // Every row spelled exactly Мира is renamed, both Мира 1 and Мира 2. мира 3, differing in
    // case, is not.
    form->ActMenu_RenameStreet->trigger();  // on Мира 1
    // Мира 2 meets Садовая 2, whose default stays the one.
    EXPECT_EQ(RowsText(),
              "Садовая 1/0-0 0100000000000001*\nСадовая 2/0-0 0200000000000001\nСадовая 2/0-0 0300000000000001\n"
              "Садовая 2/0-0 0500000000000001*\nмира 3/0-0 0400000000000001*\n");

    // Renamed onto its own name in other letters, a street has its letters corrected.
    ClickAddress(3);
    OnDialog([&](TAddStreetsDlg& d) {
        EXPECT_EQ(Street(d), "мира");
        d.CB_Streets->lineEdit()->selectAll();
        Type("Мира");
        // A click on BTN_Ok confirms the same way Return does.
        QTest::mouseClick(d.BTN_Ok, Qt::LeftButton);
    });
    form->ActMenu_RenameStreet->trigger();
    EXPECT_NE(RowsText().find("Мира 3/0-0 0400000000000001*"), std::string::npos);
}

TEST_F(EditingCommandsTest, DeletingAnAddressAsksAndTakesAllItsRows) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    ClickAddress(2);
    // With no answer queued the question is declined, and all six rows stay.
    QTest::keyClick(form->SG_Streets, Qt::Key_Delete);
    EXPECT_EQ(Confirmed(), "Удалить адрес 'Мира 12а-2' со всеми ключами?");
    EXPECT_EQ(form->Model().Rows.size(), 6u);
    EXPECT_FALSE(form->Modified());
    host.confirmAnswers = {true};
    // Yes removes both rows of Мира 12а, taking six rows down to four.
    QTest::keyClick(form->SG_Streets, Qt::Key_Delete);
    EXPECT_EQ(RowsText().find("12а"), std::string::npos);
    EXPECT_EQ(form->Model().Rows.size(), 4u);
    EXPECT_TRUE(form->Modified());

    // Only with one line selected.
    ClickAddress(1);
    QTest::mouseClick(form->SG_Streets->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      form->SG_Streets->CellRect(1, 2).center());
    EXPECT_FALSE(form->ActMenu_DeleteRecord->isEnabled());
    QTest::keyClick(form->SG_Streets, Qt::Key_Delete);
    // Still two questions, so the Delete key with two lines selected asked nothing.
    EXPECT_EQ(host.confirmTexts.size(), 2u);
}

TEST_F(EditingCommandsTest, ANewAddressThatIsThereAlreadyIsSaidAndNotAdded) {
    form = Open(WriteDatabase(dir.File("one.dbf"), {Row("Ленина", "", 7, 3, Key("00000000000001"), true)}));
    ASSERT_NE(form, nullptr);
    OnDialog([&](TAddStreetsDlg&) {
        Type("Ленина");
        Press(Qt::Key_Tab);
        Type(" 7 3");
        Press(Qt::Key_Return);
    });
    // The typed address and the dialog's key equal the file's only row. The command reports the
    // duplicate and adds nothing.
    form->ActMenu_NewRecord->trigger();
    EXPECT_EQ(LastMessage(), "Такой адрес и ключ были уже добавлены ранее!");
    EXPECT_EQ(form->Model().Rows.size(), 1u);
    EXPECT_FALSE(form->Modified());

    // Another key of that address with the new-key command: added, not the default.
    OnDialog([&](TAddStreetsDlg&) {
        Type("12");
        Press(Qt::Key_Return);
    });
    // A new key under the current address is added beside the existing one. The existing one stays
    // the default.
    form->ActMenu_NewKey->trigger();
    EXPECT_NE(RowsText().find("Ленина /7-3 " + Key("00000000000001") + "*\n"), std::string::npos);
    EXPECT_NE(RowsText().find("Ленина /7-3 " + Key("00001200000001") + "\n"), std::string::npos);
    EXPECT_EQ(form->Model().Rows.size(), 2u);
    EXPECT_TRUE(form->Modified());
}

// IsDuplicateRow compares against the model's rows, including rows appended since the last
// refresh. With true it stays quiet, and with false it reports.
TEST_F(EditingCommandsTest, TheDuplicateCheckSeesRowsAppendedSinceTheRefresh) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    // Row 3 is a row the window shows.
    const BaseRecord shown = form->Model().Rows[3];
    BaseRecord other = shown;
    // A different key makes the same address a new row.
    other.KeyHex = "0A00000000000001";
    EXPECT_TRUE(form->IsDuplicateRow(shown, true));
    EXPECT_FALSE(form->IsDuplicateRow(other, true));
    EXPECT_TRUE(host.report.messages.empty()) << "quiet";
    // Appended straight to the model, with no refresh of the views.
    form->Model().Rows.push_back(other);
    EXPECT_TRUE(form->IsDuplicateRow(other, false));
    EXPECT_EQ(LastMessage(), "Такой адрес и ключ были уже добавлены ранее!");
    EXPECT_TRUE(form->IsDuplicateRow(shown, true));
    // A different corpus makes another address, so the same key is no duplicate.
    other.Corpus = 1;
    EXPECT_FALSE(form->IsDuplicateRow(other, true));
}

TEST_F(EditingCommandsTest, TheFirstAddressOfANewDatabase) {
    form = CreateDatabaseWindow(host);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ActMenu_NewRecord->isEnabled());
    // A new database has no address to put a key under.
    EXPECT_FALSE(form->ActMenu_NewKey->isEnabled());
    OnDialog([&](TAddStreetsDlg&) {
        Type("Мира");
        Press(Qt::Key_Tab);
        Type("5 0 2");
        // "5 0 2" fills house, corpus and entrance through the mask.
        Press(Qt::Key_Return);
    });
    form->ActMenu_NewRecord->trigger();
    // The only key of the address is marked default.
    EXPECT_EQ(RowsText(), "Мира 5/0-2 " + Key("00000000000001") + "*\n");
    EXPECT_EQ(CurrentLine(), "0|Мира|5|-|2");
    EXPECT_EQ(form->focusWidget(), form->SG_Streets);
    EXPECT_TRUE(form->ActMenu_Save->isEnabled());
    EXPECT_TRUE(form->ActMenu_EditKey->isEnabled());
    // The caption's trailing '*' marks unsaved changes.
    EXPECT_TRUE(Caption(*form).endsWith(QLatin1Char('*')));
}

}  // namespace
