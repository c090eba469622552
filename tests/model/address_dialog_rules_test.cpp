/*
 * Tests the pure rules behind the address dialog. It covers which action each typed character
 * triggers in the house, corpus and entrance fields, and the caption, shown panels and pixel
 * layout of each dialog mode. It also covers the lookup of a street that differs only in case.
 * Texts are written as UTF-8 literals and turned into CP1251 with cp1251::FromUtf8 or the _cp
 * literal before they reach the code under test, which works on single CP1251 bytes.
 */
#include "address_dialog_rules.h"

#include <gtest/gtest.h>

#include "Cp1251.h"
#include "db_fixtures.h"

using namespace cp1251_literals;

namespace {

TEST(HouseFieldKeyTest, WhatEachCharacterDoesInEachField) {
    using enum HouseKeyAction;
    constexpr auto H = HouseField::kHouse, C = HouseField::kCorpus, E = HouseField::kEntrance;
    struct Case {
        HouseField field;
        const char* key;  // UTF-8, one character
        bool caretAtStart;
        HouseKeyAction expected;
    };
    // The table expects digits and backspace to be accepted in every field. Space moves from house
    // to corpus and from corpus to entrance but is refused in entrance, slash always moves to
    // corpus and hyphen always to entrance. A Cyrillic letter other than ё or Ё is accepted only
    // in the house field and only away from the start, and control code 0x16 is accepted in the
    // house field alone.
    const Case cases[] = {
        {H, "1", true, kAccept},      {C, "0", true, kAccept},      {E, "9", false, kAccept},
        {H, "\b", true, kAccept},     {C, "\b", false, kAccept},    {E, "\b", false, kAccept},
        {H, " ", false, kToCorpus},   {C, " ", false, kToEntrance}, {E, " ", false, kRefuse},
        {H, "/", false, kToCorpus},   {C, "/", false, kToCorpus},   {E, "/", false, kToCorpus},
        {H, "-", false, kToEntrance}, {C, "-", false, kToEntrance}, {E, "-", true, kToEntrance},
        {H, "\x16", true, kAccept},   {C, "\x16", false, kRefuse},  {E, "\x01", false, kRefuse},
        {H, "а", false, kAccept},     {H, "Я", false, kAccept},     {H, "б", true, kRefuse},
        {C, "а", false, kRefuse},     {E, "А", false, kRefuse},     {H, "ё", false, kRefuse},
        {H, "Ё", false, kRefuse},     {H, "a", false, kRefuse},     {H, "Z", false, kRefuse},
        {H, ".", false, kRefuse},     {H, "№", false, kRefuse},     {C, "+", false, kRefuse},
    };
    for (const Case& c : cases) {
        const std::string key = cp1251::FromUtf8(c.key);
        // HouseFieldKey takes one char, so each table key must become exactly one CP1251 byte.
        ASSERT_EQ(key.size(), 1u);
        EXPECT_EQ(HouseFieldKey(c.field, key[0], c.caretAtStart), c.expected)
            << "field " << static_cast<int>(c.field) << " key " << c.key << " at start " << c.caretAtStart;
    }
}

TEST(AddressDialogLookTest, CaptionsPanelsAndLayoutOfEachMode) {
    const BaseRecord row = Row("Мира", "5", 0, 2);
    struct Case {
        AddressDialogMode mode;
        const char* caption;
        std::array<bool, kPanelCount> panels;
        bool add;
        std::array<int, kPanelCount> tops;
        int buttons, height;
    };
    using M = AddressDialogMode;
    // tops gives each panel's top in pixels, -1 when hidden. Shown panels stack from 8 in steps of
    // 64, the buttons sit 64 below the last shown panel, and the height is the buttons' top plus
    // 47. For example, kAddKey shows panels 2 and 3 at 8 and 72, so the buttons are at 136 and the
    // height is 183.
    const Case cases[] = {
        {M::kAddAddress, "Добавление адреса с ключом", {1, 1, 1, 1}, true, {8, 72, 136, 200}, 264, 311},
        {M::kAddKey, "Добавление ключа по адресу: Мира 5-2", {0, 0, 1, 1}, true, {-1, -1, 8, 72}, 136, 183},
        {M::kEditAddress, "Редактирование адреса", {1, 1, 0, 0}, false, {8, 72, -1, -1}, 136, 183},
        {M::kEditKey, "Редактирование ключа по адресу: Мира 5-2", {0, 0, 1, 1}, false, {-1, -1, 8, 72}, 136, 183},
        {M::kRenameStreet,
         "Переименовать все записи с улицей 'Мира' на ... ",
         {1, 0, 0, 0},
         false,
         {8, -1, -1, -1},
         72,
         119},
    };
    for (const Case& c : cases) {
        const AddressDialogLook look = LookOf(c.mode, row);
        EXPECT_EQ(look.caption, cp1251::FromUtf8(c.caption));
        EXPECT_EQ(look.panels, c.panels) << c.caption;
        EXPECT_EQ(look.addShown, c.add) << c.caption;
        // The layout is computed from the panels alone, so modes that show the same panels must
        // get the same layout.
        const AddressDialogLayout layout = LayoutAddressDialog(look.panels);
        EXPECT_EQ(layout.panelTop, c.tops) << c.caption;
        EXPECT_EQ(layout.buttonsTop, c.buttons) << c.caption;
        EXPECT_EQ(layout.height, c.height) << c.caption;
    }
}

TEST(AddressDialogLookTest, TheAddressInTheCaptionIsNeverShortened) {
    struct Case {
        BaseRecord row;
        const char* caption;
    };
    // The caption writes the house, then /corpus when the corpus is nonzero, then -entrance. The
    // entrance is left out only when both are zero, so 5 with corpus 3 and entrance 0 still reads
    // 5/3-0.
    const Case cases[] = {
        {Row("Мира", "5", 0, 2), "Добавление ключа по адресу: Мира 5-2"},
        {Row("Мира", "5", 1, 2), "Добавление ключа по адресу: Мира 5/1-2"},
        {Row("Мира", "5", 0, 0), "Добавление ключа по адресу: Мира 5"},
        {Row("Мира", "5", 3, 0), "Добавление ключа по адресу: Мира 5/3-0"},
        {Row("Героев Сталинградской битвы", "112а", 0, 1),
         "Добавление ключа по адресу: Героев Сталинградской битвы 112а-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp1251::ToUtf8(LookOf(AddressDialogMode::kAddKey, c.row).caption), c.caption);
}

TEST(FindStreetIgnoringCaseTest, TheFirstStreetEqualButForCase) {
    // Index 5 is an empty street, so an empty text finds it; the Latin Lenina at index 0 matches
    // only Latin text.
    const std::vector<std::string> streets = {"Lenina"_cp, "Ленина"_cp, "ленина"_cp, "Ёлочная"_cp, "Мира 2"_cp, ""};
    struct Case {
        const char* text;
        int expected;
    };
    // Expected values are indexes into streets, -1 for none. ЛЕНИНА finds 1, not 2, because the
    // first match wins. Е does not match Ё, and a shorter text or an extra trailing space is no
    // match.
    const Case cases[] = {
        {"ЛЕНИНА", 1}, {"ленина", 1}, {"lenINA", 0},   {"ёЛОЧНАЯ", 3}, {"ЕЛОЧНАЯ", -1},
        {"мира 2", 4}, {"Мира", -1},  {"Мира 2 ", -1}, {"", 5},        {"Садовая", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindStreetIgnoringCase(streets, cp1251::FromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(FindStreetIgnoringCase({}, "Мира"_cp), -1);
}

}  // namespace
