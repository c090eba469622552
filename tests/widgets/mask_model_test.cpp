/*
 * MaskModel tests drive a masked entry: each position of the mask is either fixed or takes one
 * kind of character (D digits, A letters, H hex digits), and text, typing and pasting fill only
 * those positions. In msKeyHex8b mode the first pair, marked XX, is a check byte that the model
 * recalculates from the other seven pairs after every change, and in that mode blanks read back as
 * 0. Caret positions count from 1 along the whole mask, separators included, and BeginCaretPos and
 * EndCaretPos limit where typing starts and where it hands focus on. Display shows blanks with
 * BlankSymbol, which Shown turns into "_".
 */
#include "mask_model.h"

#include <gtest/gtest.h>

#include "Cp1251.h"

using namespace cp1251_literals;

namespace {

// Twenty-three characters: the check pair at 1 and 2, then seven hex pairs starting at 4, 7, 10,
// 13, 16, 19 and 22, each pair followed by a space except the last.
constexpr const char* kKeyMask = "XX HH HH HH HH HH HH HH";

// The key entry of the address dialog.
MaskModel KeyEntry(std::string_view text = "0000000000000000") {
    MaskModel model;
    model.SetMaskType(msKeyHex8b);
    model.SetMask(kKeyMask);
    model.SetBeginCaretPos(10);
    model.SetEndCaretPos(20);
    model.SetText(text);
    return model;
}

// Display with the blank symbol shown as "_" for readable expectations.
std::string Shown(const MaskModel& model) {
    std::string shown = model.Display();
    for (char& c : shown)
        if (c == model.BlankSymbol()) c = '_';
    return shown;
}

TEST(MaskModel, DisplayBuiltFromMaskAndText) {
    struct Row {
        const char* mask;
        TMaskType type;
        std::string text;
        std::string display;  // "_" for the blank symbol
        std::string readBack;
    };
    const Row rows[] = {
        {kKeyMask, msKeyHex8b, "0000000000000000", "00 00 00 00 00 00 00 00", "0000000000000000"},
        // The check byte replaces whatever the text brings for it.
        {kKeyMask, msKeyHex8b, "CR00000000000001", "3D 00 00 00 00 00 00 01", "3D00000000000001"},
        {kKeyMask, msKeyHex8b, "00000000000000c0", "50 00 00 00 00 00 00 C0", "50000000000000C0"},
        // Nothing entered: blanks, read as "0", and the check byte of zeros.
        {kKeyMask, msKeyHex8b, "", "00 __ __ __ __ __ __ __", "0000000000000000"},
        {kKeyMask, msKeyHex8b, "00G0000000000000", "00 _0 00 00 00 00 00 00", "0000000000000000"},
        {"DD-AA", msCustom, "12яz"_cp, "12-ЯZ"_cp, "12ЯZ"_cp},
        {"DD-AA", msCustom, "1x", "1_-__", "1\x95\x95\x95"},
        {"(DDD) HH", msCustom, "123ab", "(123) AB", "123AB"},
        {"DDDD", msCustom, "1234567", "1234", "1234"},
    };
    // Text goes into editable positions one character per position: a refused character leaves its
    // position blank ("1x" gives "1_"), letters are upper-cased, and extra characters past the
    // mask are dropped.
    for (const auto& row : rows) {
        MaskModel model;
        model.SetMaskType(row.type);
        model.SetMask(row.mask);
        model.SetText(row.text);
        EXPECT_EQ(Shown(model), row.display) << row.mask << " " << row.text;
        EXPECT_EQ(model.Text(), row.readBack) << row.mask << " " << row.text;
    }
}

TEST(MaskModel, CaretMovesOnlyOverEditablePositions) {
    struct Row {
        int caret;
        int direction;
        bool exitAtEnd;
        int expected;
        bool leave;
    };
    // In the key mask 3, 6 and 9 are separators and 1 and 2 belong to the check byte: moving right
    // from 5 skips 6 to 7, moving left from 10 skips 9 to 8, and direction 0 snaps to the nearest
    // editable position, a tie at 6 going back to 5.
    const Row rows[] = {
        {4, -1, true, 4, false},   // the check byte is not editable
        {10, -1, true, 8, false},  // over the separator
        {5, +1, true, 7, false},    {11, +1, true, 13, false}, {20, +1, true, 20, true},  // EndCaretPos
        {20, +1, false, 20, false}, {22, +1, true, 23, false}, {23, +1, true, 23, true},  // the last position
        {23, +1, false, 23, false}, {1, 0, true, 4, false},  // snapping: only one side has an editable position
        {3, 0, true, 4, false},     {6, 0, true, 5, false},  // a tie goes back
        {30, 0, true, 23, false},
    };
    for (const auto& row : rows) {
        MaskModel model = KeyEntry();
        model.SetExitAtEnd(row.exitAtEnd);
        model.SetCaret(row.caret);
        // CheckCaretPos returns true only when a forward move at EndCaretPos or at the last
        // position 23 should leave the entry, and only while exit-at-end is on.
        EXPECT_EQ(model.CheckCaretPos(row.direction), row.leave) << row.caret << " " << row.direction;
        EXPECT_EQ(model.Caret(), row.expected) << row.caret << " " << row.direction;
        EXPECT_TRUE(model.CaretVisible());
    }
}

TEST(MaskModel, MaskWithoutEditablePositionsHidesTheCaret) {
    MaskModel model;
    model.SetMask("XX-XX");
    model.FocusIn();
    EXPECT_FALSE(model.CaretVisible());
    // With no editable position a typed character goes nowhere and the display stays blank.
    model.TypeChar('1');
    EXPECT_EQ(Shown(model), "__-__");
}

TEST(MaskModel, TypingKeepsTheCheckByte) {
    MaskModel model = KeyEntry();
    model.FocusIn();
    EXPECT_EQ(model.Caret(), 10);
    // Typing at 10 writes the fourth pair ("50") and the check pair changes to "7B"; TypeChar
    // returns false because the focus stays in the entry.
    EXPECT_FALSE(model.TypeChar('5'));
    EXPECT_EQ(model.Caret(), 11);
    EXPECT_EQ(model.Text(), "7B00005000000000");

    // Refused characters leave text and caret; the check byte stays right.
    for (char c : {'G', 'z', ' ', '-'}) EXPECT_FALSE(model.TypeChar(c));
    EXPECT_FALSE(model.TypeChar("ф"_cp[0]));
    EXPECT_EQ(model.Caret(), 11);
    EXPECT_EQ(model.Text(), "7B00005000000000");

    model.SetCaret(20);
    // Position 20 is EndCaretPos, so TypeChar returns true: the character is stored in the seventh
    // pair and the entry asks to be left.
    EXPECT_TRUE(model.TypeChar('7'));  // stored, and the focus moves on
    EXPECT_EQ(model.Text(), "FE00005000000700");
}

TEST(MaskModel, LowerCaseHexIsStoredUpperCase) {
    MaskModel model = KeyEntry();
    model.SetCaret(22);
    model.TypeChar('c');
    EXPECT_EQ(model.Text(), "50000000000000C0");
}

TEST(MaskModel, LayoutLettersInLetterPositions) {
    MaskModel model;
    model.SetMask("AA-DD");
    model.SetEndCaretPos(5);
    model.FocusIn();
    // Letter positions take letters from either layout and store them upper-cased, while "ё" is
    // refused and "4" goes to the next digit position.
    for (char c : "фz1"_cp) model.TypeChar(c);
    model.TypeChar("ё"_cp[0]);  // not on a letter key of either layout
    model.TypeChar('4');
    EXPECT_EQ(Shown(model), "ФZ-14"_cp);
}

TEST(MaskModel, TypingOverASelectionBlanksIt) {
    MaskModel model = KeyEntry();
    // The selection is normalised to positions 4 to 8; typing blanks both pairs, writes "A" at 4
    // and moves the caret to 5, and the check pair is recalculated with blanks read as 0.
    model.SetSelection(8, 4);  // either order
    model.TypeChar('a');
    EXPECT_EQ(Shown(model), "AF A_ __ 00 00 00 00 00");
    EXPECT_EQ(model.Caret(), 5);
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.Text(), "AFA0000000000000");
}

TEST(MaskModel, ShiftArrowsGrowTheSelection) {
    MaskModel model = KeyEntry();
    model.SetCaret(4);
    for (int i = 0; i < 4; ++i) model.ArrowKey(+1, true);
    EXPECT_EQ(model.SelStart(), 4);
    EXPECT_EQ(model.SelEnd(), 8);
    EXPECT_EQ(model.Caret(), 8);
    // The selection text includes the separator between the pairs.
    EXPECT_EQ(model.CopySelection(), "00 00");
    model.ArrowKey(-1, false);
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.Caret(), 7);

    model.SetCaret(1);
    // A shift-move left from position 1 does not go below it, so the selection ends at 1 while the
    // caret snaps forward to 4.
    model.ArrowKey(-1, true);  // not below position 1
    EXPECT_EQ(model.SelEnd(), 1);
    EXPECT_EQ(model.Caret(), 4);
}

TEST(MaskModel, CopyReadsBlanksAsZeroInKeyMode) {
    // CopyAll reads blanks as 0 in key mode; with no selection CopySelection gives an empty
    // string.
    MaskModel model = KeyEntry("");
    EXPECT_EQ(model.CopyAll(), "00 00 00 00 00 00 00 00");
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.CopySelection(), "");
}

TEST(MaskModel, PasteFillsPositionsFromTheCaret) {
    struct Row {
        const char* mask;
        TMaskType type;
        std::string before;
        int caret;
        std::string pasted;
        std::string display;
    };
    // Key paste strips spaces and upper-cases first, then fills pairs from the caret, dropping
    // digits past the mask; earlier pairs keep their digits. In custom masks a character the next
    // position refuses is skipped, so "1 2x3y" gives "12-XY". Paste never moves the caret.
    const Row rows[] = {
        {kKeyMask, msKeyHex8b, "0000000000000000", 4, "9C3E5A7F0B2D4618", "A5 9C 3E 5A 7F 0B 2D 46"},
        // Spaced, lower case, with blanks around: normalised first.
        {kKeyMask, msKeyHex8b, "0000000000000000", 4, " 9c 3e 5a 7f 0b 2d 46 18 ", "A5 9C 3E 5A 7F 0B 2D 46"},
        // The pairs before the caret keep their digits.
        {kKeyMask, msKeyHex8b, "0012340000000000", 10, "9C3E5A7F0B2D4618", "DB 12 34 9C 3E 5A 7F 0B"},
        // An incomplete key goes in as far as it reaches.
        {kKeyMask, msKeyHex8b, "0000000000000000", 19, "C0", "9F 00 00 00 00 00 C0 00"},
        {"DD-AA", msCustom, "", 1, "1 2x3y", "12-XY"},
        {"DD-AA", msCustom, "", 2, "78", "_7-__"},
        {"DD-AA", msCustom, "", 1, "", "__-__"},
    };
    for (const auto& row : rows) {
        MaskModel model;
        model.SetMaskType(row.type);
        model.SetMask(row.mask);
        model.SetText(row.before);
        model.SetCaret(row.caret);
        model.Paste(row.pasted);
        EXPECT_EQ(Shown(model), row.display) << row.pasted << " at " << row.caret;
        EXPECT_EQ(model.Caret(), row.caret);
    }
}

TEST(MaskModel, LeavingTheKeyEntryFillsBlanksWithZeros) {
    MaskModel model = KeyEntry();
    model.SetSelection(4, 5);
    // A refused character over a selection still blanks it.
    model.TypeChar('G');  // blanks the pair, stores nothing
    EXPECT_EQ(Shown(model), "00 __ 00 00 00 00 00 00");
    // Leaving a key entry turns blanks into zeros; a custom mask keeps its blanks.
    model.FocusOut();
    EXPECT_EQ(Shown(model), "00 00 00 00 00 00 00 00");

    MaskModel custom;
    custom.SetMask("DD");
    custom.FocusOut();
    EXPECT_EQ(Shown(custom), "__");
}

TEST(MaskModel, PositionUnderThePointer) {
    const std::vector<int> widths{10, 10, 10};
    // Positions are 10 pixels wide from x = 3, so 12 is still position 1 and 13 is position 2; x
    // outside clamps to the first or last position, and no widths give 1.
    const std::pair<int, int> rows[] = {{-5, 1}, {3, 1}, {4, 1}, {12, 1}, {13, 2}, {32, 3}, {33, 3}, {500, 3}};
    for (auto [x, pos] : rows) EXPECT_EQ(MaskPositionAtX(widths, 3, x), pos) << x;
    EXPECT_EQ(MaskPositionAtX({}, 3, 50), 1);
}

}  // namespace
