// Marks, the two filters and the two quick searches of the database window,
// driven as a user drives them.
#include <gtest/gtest.h>

#include <QLabel>

#include "Cp1251.h"
#include "ShadowLabel.h"
#include "database_window.h"
#include "marked_entries.h"
#include "marks_window_fixture.h"
#include "rows_edit.h"

using namespace cp1251_literals;

namespace {

using MarksTest = MarksWindowTest;

// Four streets: the street filter ленин takes three of them.
std::vector<BaseRecord> FourStreets() {
    // Six rows make five address lines, because Ленина 2 has two keys and the second lacks the
    // flag the others carry. Sorted, the lines are ЛЕНИНГРАДСКАЯ 1, Ленина 2, Мира 3, Мира 4 and
    // пр. Ленина 5, and Marks() gives one digit per line.
    return {Row("ЛЕНИНГРАДСКАЯ", "1", 0, 0, "0100000000000001", true),
            Row("Ленина", "2", 0, 0, "0200000000000001", true),
            Row("Ленина", "2", 0, 0, "0300000000000001"),
            Row("Мира", "3", 0, 0, "0400000000000001", true),
            Row("Мира", "4", 0, 0, "0500000000000001", true),
            Row("пр. Ленина", "5", 0, 0, "0600000000000001", true)};
}

TEST_F(MarksTest, TheMarksFilterListsOnlyMarkedAddressesAndTheirMarkedKeys) {
    ASSERT_NE(OpenThree(), nullptr);
    EXPECT_FALSE(form->CHG_FilterSelect->isEnabled()) << "nothing marked, the filter is off";
    EXPECT_FALSE(form->ActMenu_Unselect->isEnabled());
    Mark({1, 3});
    EXPECT_EQ(Marks(), "101");
    EXPECT_EQ(form->SL_CountSelected->Caption(), "2");
    EXPECT_FALSE(form->Modified()) << "marks are not stored";
    ASSERT_TRUE(form->CHG_FilterSelect->isEnabled());

    // ClickPanel toggles the check panel as a user's click would.
    ClickPanel(form->CHG_FilterSelect);
    EXPECT_TRUE(form->CHG_FilterSelect->Checked());
    EXPECT_EQ(Lines(), "Ленина -|Мира 12/3");
    // SL_CountFilterRecords counts the address lines shown and SL_CountAllRecords the rows behind
    // them. Here both are 2, since only Ленина's marked key counts and not its second key.
    EXPECT_EQ(form->SL_CountFilterRecords->Caption(), "2");
    EXPECT_EQ(form->SL_CountAllRecords->Caption(), "2") << "only the marked rows";
    EXPECT_FALSE(form->SL_FilterSelected->isHidden());
    EXPECT_EQ(Streets().Row(), 1) << "the first address becomes current";
    // The key grid holds the header plus one line, because Ленина's unmarked second key is hidden.
    ASSERT_EQ(Keys().RowCount(), 2) << "of two keys only the marked row";
    EXPECT_EQ(LineText(Keys(), 1), "1|01 00 00 00 00 00 00 01|у двери");

    // Unmarking everything leaves the filter on, and it can still be switched off.
    form->ActMenu_Unselect->trigger();
    // RowCount 1 is the header alone: no marked address is left to list.
    EXPECT_EQ(Streets().RowCount(), 1);
    EXPECT_EQ(Keys().RowCount(), 1);
    ASSERT_TRUE(form->CHG_FilterSelect->isEnabled());
    // While checked, the panel stays enabled even with nothing marked, so the filter can still be
    // left. Once it is off, the panel is disabled.
    ClickPanel(form->CHG_FilterSelect);
    EXPECT_EQ(Marks(), "000");
    EXPECT_TRUE(form->SL_FilterSelected->isHidden());
    EXPECT_FALSE(form->CHG_FilterSelect->isEnabled());
}

TEST_F(MarksTest, SpaceInvertsEachSelectedLine) {
    ASSERT_NE(OpenRows(FourStreets()), nullptr);
    Mark({2});
    EXPECT_EQ(Marks(), "01000");
    Click(1);
    Click(3, Qt::ShiftModifier);
    ASSERT_EQ(form->Selection().SelectedCount(), 3u);
    // Space inverts each selected line: 0 to 1, 1 to 0 and 0 to 1. That gives "10100" and a count
    // of 2.
    Space();
    EXPECT_EQ(Marks(), "10100");
    EXPECT_EQ(form->SL_CountSelected->Caption(), "2");
    EXPECT_EQ(form->Selection().SelectedCount(), 1u) << "the refresh leaves the current line selected";
    EXPECT_TRUE(form->ActMenu_Select->isEnabled());
    // The current line is 3, where the Shift-click ended, so the action inverts its mark from 1
    // back to 0.
    form->ActMenu_Select->trigger();  // from the tool bar, on the current line
    EXPECT_EQ(Marks(), "10000");
}

TEST_F(MarksTest, AKeySortingBeforeTheMarkedRowTakesTheAddressPlace) {
    ASSERT_NE(OpenThree(), nullptr);
    Mark({1});
    // A new key of Ленина that sorts first, added as the key commands add one.
    form->ChangeRows("добавление ключа"_cp, [](RowsEdit& edit) {
        // House "" with 7 and 3 matches Ленина's line, so the row joins that address. Its key
        // sorts before Ленина's own keys.
        edit.Append(Row("Ленина", "", 7, 3, "0000000000000001"));
        edit.Reorder();
    });
    EXPECT_EQ(Marks(), "000") << "the new row stands for the address, unmarked";
    EXPECT_EQ(form->SL_CountSelected->Caption(), "1") << "the marked row still counts";
    EXPECT_TRUE(form->ActMenu_ExportToDevice->isEnabled());
    std::vector<BaseRecord> entries;
    // CollectMarkedEntries reads the model rather than the grid, so the marked row behind the
    // unmarked line is still found.
    CollectMarkedEntries(form->Model(), entries, 99);
    ASSERT_EQ(entries.size(), 1u) << "the exports still take the address";
    EXPECT_EQ(cp1251::ToUtf8(entries[0].Street), "Ленина");
}

TEST_F(MarksTest, TheStreetFilter) {
    ASSERT_NE(OpenRows(FourStreets()), nullptr);
    EXPECT_FALSE(form->ED_FilterStreets->isEnabled()) << "usable only while the panel is checked";
    ClickPanel(form->CHG_FilterStreets);
    ASSERT_TRUE(form->CHG_FilterStreets->Checked());
    EXPECT_EQ(Streets().RowCount(), 1) << "an empty filter text matches nothing";
    EXPECT_EQ(Keys().RowCount(), 1);
    EXPECT_FALSE(form->SL_FilterStreets->isHidden());
    // With no line listed, the street search is disabled.
    EXPECT_FALSE(form->ED_SearchStreets->isEnabled()) << "nothing to search";
    ASSERT_TRUE(form->ED_FilterStreets->isEnabled());

    // Matching ignores case and finds the text anywhere in the street. "ленин" takes ЛЕНИНГРАДСКАЯ
    // and пр. Ленина as well as Ленина.
    Type(form->ED_FilterStreets, QStringLiteral("ленин"));
    EXPECT_EQ(Lines(), "ЛЕНИНГРАДСКАЯ 1|Ленина 2|пр. Ленина 5");
    // Three lines rest on four rows, since Ленина 2 has two keys.
    EXPECT_EQ(form->SL_CountFilterRecords->Caption(), "3");
    EXPECT_EQ(form->SL_CountAllRecords->Caption(), "4");
    EXPECT_EQ(Streets().Row(), 1);
    // Type appends, so the filter text becomes "ленина", which ЛЕНИНГРАДСКАЯ does not contain.
    Type(form->ED_FilterStreets, QStringLiteral("а"));
    EXPECT_EQ(Lines(), "Ленина 2|пр. Ленина 5");

    ClickPanel(form->CHG_FilterStreets);  // off: the text stays, the list is whole again
    // Six grid lines: the header and all five addresses.
    EXPECT_EQ(Streets().RowCount(), 6);
    EXPECT_FALSE(form->ED_FilterStreets->isEnabled());
    EXPECT_EQ(form->ED_FilterStreets->text(), QStringLiteral("ленина"));
}

TEST_F(MarksTest, SwitchingTheStreetFilterRepeatsTheStreetSearch) {
    ASSERT_NE(OpenRows(FourStreets()), nullptr);
    Type(form->ED_SearchStreets, QStringLiteral("мира"));
    EXPECT_EQ(Streets().Row(), 3);
    ClickPanel(form->CHG_FilterStreets);
    // The filter text "р" keeps ЛЕНИНГРАДСКАЯ, Мира 3, Мира 4 and пр. Ленина.
    Type(form->ED_FilterStreets, QStringLiteral("р"));
    EXPECT_EQ(Streets().Row(), 1) << "a change of the filter text goes to the first address";
    ClickPanel(form->CHG_FilterStreets);
    ClickPanel(form->CHG_FilterStreets);
    EXPECT_EQ(Lines(), "ЛЕНИНГРАДСКАЯ 1|Мира 3|Мира 4|пр. Ленина 5");
    EXPECT_EQ(Streets().Row(), 2) << "the search runs again on the new list";
}

TEST_F(MarksTest, DeleteMarkedAsksAndTakesHiddenRowsToo) {
    ASSERT_NE(OpenRows(FourStreets()), nullptr);
    // Marks Ленина 2 and Мира 4, so the marks filter then lists only those two.
    Mark({2, 4});
    ClickPanel(form->CHG_FilterSelect);
    ASSERT_EQ(Lines(), "Ленина 2|Мира 4");
    ASSERT_TRUE(form->ActMenu_DeleteSelect->isEnabled());

    // The host answers the confirmation with No and records each question's text in confirmTexts.
    host.confirmAnswers = {false};
    form->ActMenu_DeleteSelect->trigger();
    ASSERT_EQ(host.confirmTexts.size(), 1u);
    EXPECT_EQ(host.confirmTexts[0], QStringLiteral("Удалить из базы помеченные записи?"));
    EXPECT_EQ(form->Model().Rows.size(), 6u) << "No changes nothing";
    EXPECT_FALSE(form->Modified());

    host.confirmAnswers = {true};
    // Cleared so that only this deletion's busy calls are compared.
    host.report.busyCalls.clear();
    form->ActMenu_DeleteSelect->trigger();
    // Six rows less Ленина 2's two keys and Мира 4's one key leaves three.
    EXPECT_EQ(form->Model().Rows.size(), 3u) << "the unmarked key of Ленина 2 went with it";
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(Caption(*form).endsWith(QLatin1Char('*')));
    // Only the header remains under the marks filter, since no marked row is left.
    EXPECT_EQ(Streets().RowCount(), 1);
    EXPECT_EQ(host.report.busyCalls, (std::vector<bool>{true, false})) << "the hourglass while it works";
    // Turning the filter off shows the three unmarked addresses, which were never touched.
    ClickPanel(form->CHG_FilterSelect);
    EXPECT_EQ(Lines(), "ЛЕНИНГРАДСКАЯ 1|Мира 3|пр. Ленина 5");
}

TEST_F(MarksTest, DeleteUnmarkedUnderTheStreetFilterKeepsOtherStreets) {
    ASSERT_NE(OpenRows(FourStreets()), nullptr);
    // With Ленина 2 marked and the filter "ленин", the list shows ЛЕНИНГРАДСКАЯ 1, Ленина 2 and
    // пр. Ленина 5.
    Mark({2});
    ClickPanel(form->CHG_FilterStreets);
    Type(form->ED_FilterStreets, QStringLiteral("ленин"));
    host.confirmAnswers = {true};
    // Deletes the unmarked lines shown, ЛЕНИНГРАДСКАЯ 1 and пр. Ленина 5. Ленина 2 keeps both its
    // keys, the unmarked one included.
    form->ActMenu_DeleteUnselect->trigger();
    ASSERT_EQ(host.confirmTexts.size(), 1u);
    EXPECT_EQ(host.confirmTexts[0], QStringLiteral("Удалить из базы все записи кроме помеченных?"));
    EXPECT_EQ(Lines(), "Ленина 2");
    ClickPanel(form->CHG_FilterStreets);
    EXPECT_EQ(Lines(), "Ленина 2|Мира 3|Мира 4") << "Мира was filtered out and stays";
    // Four rows remain: Ленина 2's two keys and the two Мира rows.
    EXPECT_EQ(form->Model().Rows.size(), 4u);
}

TEST_F(MarksTest, StreetSearch) {
    // No 0 in any street, house or number: only the unmarked lines' mark digit.
    ASSERT_NE(OpenRows(FourStreets()), nullptr);
    Mark({1, 2});
    struct Step {
        const char* typed;  // appended to the search text; "" presses the button
        int line;
    };
    const Step steps[] = {
        {"0", 3},           // the first unmarked line
        {"", 4},            // find next goes on
        {"", 5},  {"", 3},  // and round from the top
        {"", 4},
    };
    // Each step either types or presses find next. It then expects the found line to be current
    // and the only line selected.
    for (const Step& step : steps) {
        if (*step.typed)
            Type(form->ED_SearchStreets, QString::fromUtf8(step.typed));
        else
            QTest::mouseClick(form->BTN_SearchStreets, Qt::LeftButton);
        EXPECT_EQ(Streets().Row(), step.line) << step.typed;
        EXPECT_EQ(form->Selection().SelectedCount(), 1u);
        // IsSelected takes a 0-based index, hence line - 1.
        EXPECT_TRUE(form->Selection().IsSelected(static_cast<std::size_t>(step.line - 1)));
    }
    form->ED_SearchStreets->clear();
    EXPECT_EQ(Streets().Row(), 1) << "an empty text matches nothing";
    // After the clear, "ПР." matches "пр. Ленина".
    Type(form->ED_SearchStreets, QStringLiteral("ПР."));
    EXPECT_EQ(Streets().Row(), 5) << "case ignored";
    // Type appends, so the text is now "ПР.x", which no line contains.
    Type(form->ED_SearchStreets, QStringLiteral("x"));
    EXPECT_EQ(Streets().Row(), 1) << "nothing matches: the first line";
}

// Four addresses: Мира 1 (AA…, BB…), Мира 2 (CC…), Мира 3 (AA…02, DD…), Мира 4 (EE…).
std::vector<BaseRecord> KeyAddresses() {
    return {Row("Мира", "1", 0, 0, "AA00000000000001", true), Row("Мира", "1", 0, 0, "BB00000000000001"),
            Row("Мира", "2", 0, 0, "CC00000000000001", true), Row("Мира", "3", 0, 0, "AA00000000000002", true),
            Row("Мира", "3", 0, 0, "DD00000000000001"),       Row("Мира", "4", 0, 0, "EE00000000000001", true)};
}

TEST_F(MarksTest, KeySearchMovesOnThroughTheDatabaseAndWraps) {
    // The search text is compared with the key as shown, in spaced bytes and ignoring case, so
    // "aa" matches AA.
    ASSERT_NE(OpenRows(KeyAddresses()), nullptr);
    struct Step {
        const char* text;
        int address, keyLine;  // where find next leaves the current lines
    };
    const Step steps[] = {
        {"aa", 3, 1},     // the only match of Мира 1 is where it stands: on to Мира 3
        {"aa", 1, 1},     // none further on: round to the first address, whose first key matches
        {"aa", 3, 1},     //
        {"00 01", 3, 2},  // within the address first
        {"00 01", 4, 1},  // from the last key line on through the rows that follow
        {"00 01", 1, 1},  // the last row of the database: round
        {"00 01", 1, 2},  //
        {"00 01", 2, 1},  //
        {"bb 00", 1, 2},  // none further on: round, and on to the matching line
    };
    // The search starts on the first key of Мира 1.
    ClickKey(1, 1);
    for (const Step& step : steps) {
        form->ED_SearchKeys->setText(QString::fromUtf8(step.text));
        QTest::mouseClick(form->BTN_SearchKeys, Qt::LeftButton);
        EXPECT_EQ(Streets().Row(), step.address) << step.text;
        EXPECT_EQ(Keys().Row(), step.keyLine) << step.text;
    }
    // A text no key has: the first key line, and pressed there, the first address.
    Click(3);
    ASSERT_EQ(Keys().Row(), 2);
    form->ED_SearchKeys->setText(QStringLiteral("zz"));
    QTest::mouseClick(form->BTN_SearchKeys, Qt::LeftButton);
    EXPECT_EQ(Streets().Row(), 3);
    EXPECT_EQ(Keys().Row(), 1);
    QTest::mouseClick(form->BTN_SearchKeys, Qt::LeftButton);
    EXPECT_EQ(Streets().Row(), 1);
    EXPECT_EQ(Keys().Row(), 1);
}

TEST_F(MarksTest, AnEmptyDatabaseHasNothingToFilterOrSearch) {
    form = CreateDatabaseWindow(host);
    ASSERT_NE(form, nullptr);
    // Each of the six controls is checked, and the class name in the message tells which one
    // failed.
    for (QWidget* control :
         {static_cast<QWidget*>(form->CHG_FilterSelect), static_cast<QWidget*>(form->CHG_FilterStreets),
          static_cast<QWidget*>(form->ED_SearchStreets), static_cast<QWidget*>(form->BTN_SearchStreets),
          static_cast<QWidget*>(form->ED_SearchKeys), static_cast<QWidget*>(form->BTN_SearchKeys)})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    // Neither filter panel is checked.
    EXPECT_FALSE(form->CHG_FilterSelect->Checked());
    EXPECT_FALSE(form->CHG_FilterStreets->Checked());
}

}  // namespace
