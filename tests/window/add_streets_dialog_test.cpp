// The address dialog as a user types into it: the house in three parts, the
// add-and-stay key, the street joining its stored spelling, and what each
// mode shows.
#include "add_streets_dialog.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QLabel>

#include "ExtMaskEdit.h"
#include "GradientCheck.h"
#include "ValidateEdit.h"
#include "XpButton.h"
#include "control_types.h"
#include "editing_fixture.h"

namespace {

using AddStreetsTest = EditingTest;

// A blank, slash or dash in the house box moves the focus to the corpus, and from there to the
// entrance. So "12 3 4" fills all three fields and leaves the focus in the entrance, where a
// further blank is dropped.
TEST_F(AddStreetsTest, TheHouseIsTypedAsTwelveSlashThreeDashFour) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    OnDialog([&](TAddStreetsDlg& d) {
        EXPECT_TRUE(d.CB_Streets->hasFocus()) << "the first field shown";
        Type("Садовая");
        Press(Qt::Key_Tab);
        ASSERT_EQ(Focus(), d.ED_House);
        Type("12 3 4");
        EXPECT_EQ(Text(*d.ED_House), "12");
        EXPECT_EQ(Text(*d.ED_Corpus), "3");
        EXPECT_EQ(Text(*d.ED_Entrance), "4");
        EXPECT_EQ(Focus(), d.ED_Entrance);
        Type(" ");
        EXPECT_EQ(Focus(), d.ED_Entrance) << "a blank in the entrance goes nowhere";
        EXPECT_EQ(Text(*d.ED_Entrance), "4");

        // Jumping into a field selects it, so typing over it replaces what was there.
        d.ED_House->clear();
        d.ED_House->setFocus();
        Type("7/5-6");
        EXPECT_EQ(Text(*d.ED_House), "7");
        EXPECT_EQ(Text(*d.ED_Corpus), "5");
        EXPECT_EQ(Text(*d.ED_Entrance), "6");

        // Digits first, then Cyrillic letters; nothing Latin, no "ё", at most 8 characters.
        d.ED_House->clear();
        d.ED_House->setFocus();
        Type("а");
        EXPECT_EQ(Text(*d.ED_House), "") << "a letter may not begin a house";
        // Latin "b", "ё" and "." are dropped, leaving "12аБ", and the eight-character limit cuts
        // the digits that follow at 3456.
        Type("12аbё.Б");
        EXPECT_EQ(Text(*d.ED_House), "12аБ");
        Type("345678");
        EXPECT_EQ(Text(*d.ED_House), "12аБ3456");
        d.ED_Corpus->clear();
        d.ED_Corpus->setFocus();
        Type("9а");
        EXPECT_EQ(Text(*d.ED_Corpus), "9") << "the corpus takes digits only";
        // The corpus box refuses the clipboard text 77, while the house box, cleared first,
        // accepts it.
        QApplication::clipboard()->setText(QStringLiteral("77"));
        Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Text(*d.ED_Corpus), "9") << "nor a paste";
        // The corpus holds eight digits: the 9 plus the first seven typed.
        Type("12345678");
        EXPECT_EQ(Text(*d.ED_Corpus), "91234567") << "the digits the file's field holds";
        d.ED_House->setFocus();
        d.ED_House->clear();
        Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Text(*d.ED_House), "77");
        Press(Qt::Key_Escape);
    });
    // After Esc the dialog has been shown once, the six rows are unchanged and the form is not
    // marked modified.
    form->ActMenu_NewRecord->trigger();
    EXPECT_EQ(host.addStreetsShown, 1);
    EXPECT_EQ(form->Model().Rows.size(), 6u) << "Esc adds nothing";
    EXPECT_FALSE(form->Modified());
}

// The typed hex key is placed in the key as "0000ABCD000001", and the report follows it in the row
// text. After the add, the key field goes back to the default key while the street stays.
TEST_F(AddStreetsTest, CtrlEnterAddsAndKeepsTheStreetEnterAddsAndCloses) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    OnDialog([&](TAddStreetsDlg& d) {
        Type("Садовая");
        Press(Qt::Key_Tab);
        Type("7 1 2");
        Press(Qt::Key_Tab);
        ASSERT_EQ(Focus(), d.ME_KeyHex);
        Type("abcd");
        Press(Qt::Key_Tab);
        ASSERT_EQ(Focus(), d.ED_Report);
        Type("у двери");
        Press(Qt::Key_Return, Qt::ControlModifier);

        EXPECT_TRUE(d.isVisible()) << "Add keeps the dialog open";
        EXPECT_EQ(RowsText().substr(RowsText().find("Садовая")),
                  "Садовая 7/1-2 " + Key("0000ABCD000001") + "* у двери\n");
        EXPECT_EQ(CurrentLine(), "0|Садовая|7|1|2") << "the window shows what was added";
        EXPECT_TRUE(form->Modified());
        EXPECT_EQ(Street(d), "Садовая");
        EXPECT_EQ(Text(*d.ED_House) + Text(*d.ED_Corpus) + Text(*d.ED_Entrance) + Text(*d.ED_Report), "");
        EXPECT_EQ(d.ME_KeyHex->Text(), Key("00000000000001"));
        EXPECT_TRUE(d.CB_Streets->hasFocus());

        // The house was not typed again: a street without house, corpus or entrance.
        Press(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(CurrentLine(), "0|Садовая|-|-|-");
        // Once more is a duplicate: said, not added, and the fields are emptied all the same.
        d.ED_Report->setText(QStringLiteral("ещё раз"));
        // The row count is read before the third add so the test can show the duplicate adds
        // nothing; the error arrives through the host's report.
        const std::size_t rows = form->Model().Rows.size();
        Press(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(form->Model().Rows.size(), rows);
        EXPECT_EQ(LastMessage(), "Такой адрес и ключ были уже добавлены ранее!");
        EXPECT_EQ(host.report.Last().kind, kMessageError);
        EXPECT_EQ(Text(*d.ED_Report), "");

        // One Tab, then a house of 9, then plain Enter adds the address and closes the dialog.
        Press(Qt::Key_Tab);
        Type("9");
        Press(Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    form->ActMenu_NewRecord->trigger();
    // Each new address has its key as the default.
    EXPECT_EQ(RowsText().substr(RowsText().find("Садовая")),
              "Садовая /0-0 " + Key("00000000000001") + "*\n" + "Садовая 7/1-2 " + Key("0000ABCD000001") +
                  "* у двери\n" + "Садовая 9/0-0 " + Key("00000000000001") + "*\n");
    EXPECT_EQ(CurrentLine(), "0|Садовая|9|-|-");
    // The added line is the only one selected; its selection index is the grid line minus the
    // header line.
    EXPECT_TRUE(form->Selection().IsSelected(static_cast<std::size_t>(form->SG_Streets->Row() - 1)));
    EXPECT_EQ(form->Selection().SelectedCount(), 1u);
}

// A typed street is matched against the stored streets without regard to case. It takes the stored
// spelling when the focus leaves the box, or when Enter closes the dialog straight from it. A
// street not stored is kept as typed.
TEST_F(AddStreetsTest, AStreetTypedInOtherLettersJoinsTheStoredOne) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    OnDialog([&](TAddStreetsDlg& d) {
        Type("ЛЕНИНА");
        Press(Qt::Key_Tab);
        EXPECT_EQ(Street(d), "Ленина") << "when the focus leaves the street box";
        Type("5");
        d.CB_Streets->setFocus();
        d.CB_Streets->lineEdit()->selectAll();
        Type("мИРА");
        Press(Qt::Key_Return);  // straight from the street box
    });
    form->ActMenu_NewRecord->trigger();
    OnDialog([&](TAddStreetsDlg&) {
        Type("Садовая");
        Press(Qt::Key_Return);
    });
    form->ActMenu_NewRecord->trigger();
    const std::vector<BaseRecord>& rows = form->Model().Rows;
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(RowsText().find("ЛЕНИНА"), std::string::npos);
    EXPECT_EQ(RowsText().find("мИРА"), std::string::npos);
    EXPECT_NE(RowsText().find("Мира 5/0-0 "), std::string::npos);
    EXPECT_NE(RowsText().find("Садовая /0-0 "), std::string::npos) << "a street not stored stays as typed";
    EXPECT_EQ(form->Model().Streets.size(), 3u);
}

// One callback records what the dialog shows and presses Esc, and every action triggered below
// reuses it. Each block of checks therefore reads the state its own mode left in seen.
TEST_F(AddStreetsTest, EachModeShowsItsPanelsAndFields) {
    form = OpenThree();
    ASSERT_NE(form, nullptr);
    // The first address, Ленина without house, corpus 7, entrance 3; its first key is the default.
    struct Seen {
        std::string caption, street, house, corpus, entrance, key, report, label;
        bool streetPanel, housePanel, keyPanel, reportPanel, add;
        int height;
        bool streetFocused, keyFocused;
    } seen;
    OnDialog([&](TAddStreetsDlg& d) {
        seen = {d.windowTitle().toStdString(),
                Street(d),
                Text(*d.ED_House),
                Text(*d.ED_Corpus),
                Text(*d.ED_Entrance),
                d.ME_KeyHex->Text(),
                Text(*d.ED_Report),
                d.LB_Street->text().toStdString(),
                d.CHG_Street->isVisible(),
                d.CHG_House->isVisible(),
                d.CHG_Keys->isVisible(),
                d.CHG_Report->isVisible(),
                d.BTN_Add->isVisible(),
                d.height(),
                d.CB_Streets->hasFocus(),
                d.ME_KeyHex->hasFocus()};
        // The OK button sits 47 pixels above the bottom at every height: 183 for a new key, 119
        // for renaming, 311 for a new address.
        EXPECT_EQ(d.BTN_Ok->geometry().top(), d.height() - 47);
        Press(Qt::Key_Escape);
    });

    // New key hides the street and house panels, focuses the key, and fills the fields from the
    // first address.
    form->ActMenu_NewKey->trigger();
    EXPECT_EQ(seen.caption, "Добавление ключа по адресу: Ленина /7-3");
    EXPECT_EQ(seen.street + "|" + seen.house + "|" + seen.corpus + "|" + seen.entrance, "Ленина||7|3");
    EXPECT_EQ(seen.key, Key("00000000000001"));
    EXPECT_FALSE(seen.streetPanel || seen.housePanel);
    EXPECT_TRUE(seen.keyPanel && seen.reportPanel && seen.add);
    EXPECT_EQ(seen.height, 183);
    EXPECT_TRUE(seen.keyFocused);

    // Edit key shows the row's key and report but hides the Add button.
    form->ActMenu_EditKey->trigger();
    EXPECT_EQ(seen.caption, "Редактирование ключа по адресу: Ленина /7-3");
    EXPECT_EQ(seen.key.substr(2), "00000000000001") << "the row's key, its check byte made again";
    EXPECT_EQ(seen.report, "у двери");
    EXPECT_FALSE(seen.add);

    form->ActMenu_EditRecord->trigger();
    EXPECT_EQ(seen.caption, "Редактирование адреса");
    EXPECT_EQ(seen.street + "|" + seen.house + "|" + seen.corpus + "|" + seen.entrance, "Ленина||7|3");
    EXPECT_TRUE(seen.streetPanel && seen.housePanel);
    EXPECT_FALSE(seen.keyPanel || seen.reportPanel || seen.add);
    EXPECT_TRUE(seen.streetFocused);

    // Renaming shows only the street panel, with its label changed and the current street filled
    // in.
    form->ActMenu_RenameStreet->trigger();
    EXPECT_EQ(seen.caption, "Переименовать все записи с улицей 'Ленина' на ... ");
    EXPECT_EQ(seen.label, "Улицу");
    EXPECT_EQ(seen.street, "Ленина");
    EXPECT_TRUE(seen.streetPanel);
    EXPECT_FALSE(seen.housePanel || seen.keyPanel || seen.add);
    EXPECT_EQ(seen.height, 119);

    // A new address opened after the other modes starts with every field empty and every panel
    // shown.
    form->ActMenu_NewRecord->trigger();
    EXPECT_EQ(seen.caption, "Добавление адреса с ключом");
    EXPECT_EQ(seen.label, "Улица");
    EXPECT_EQ(seen.street + seen.house + seen.corpus + seen.entrance + seen.report, "") << "nothing left from before";
    EXPECT_TRUE(seen.streetPanel && seen.housePanel && seen.keyPanel && seen.reportPanel && seen.add);
    EXPECT_EQ(seen.height, 311);

    // All five openings were ended by Esc, so the form is left unmodified.
    EXPECT_EQ(host.addStreetsShown, 5);
    EXPECT_FALSE(form->Modified()) << "Esc changes nothing";
}

}  // namespace
