/*
 * Checks the small text helpers against exact expected outputs: inserting and removing every n-th
 * character, case-blind search and replace under the CP1251 rules, padding and trimming, character
 * classes, splitting off a trailing number, pair decoding, and reading decimal, hex and binary
 * texts. Cyrillic inputs pass through _cp or cp1251::FromUtf8 so the helpers see the single-byte
 * text they work on.
 */
#include "text_helpers.h"

#include <gtest/gtest.h>

#include "Cp1251.h"

using namespace cp1251_literals;

namespace {

TEST(TextHelpers, InsertAndRemoveEvery) {
    // A separator goes after every full group but never at the end of the text.
    EXPECT_EQ(InsertEvery("ABCDEF", 2, " "), "AB CD EF");
    EXPECT_EQ(InsertEvery("ABCDEFG", 3, "--"), "ABC--DEF--G");
    EXPECT_EQ(InsertEvery("", 2, " "), "");
    // A step of 0 leaves the text as it is.
    EXPECT_EQ(InsertEvery("AB", 0, " "), "AB");
    EXPECT_EQ(RemoveEvery("AB CD EF GH", 3, 1), "ABCDEFGH");
    EXPECT_EQ(RemoveEvery("AB ", 3, 1), "AB ");  // the last character always stays
    // Of "ABCDEFG", the characters C, D and F are removed, and G stays as the last character.
    EXPECT_EQ(RemoveEvery("ABCDEFG", 3, 2), "ABEG");
    EXPECT_EQ(RemoveEvery("", 3, 1), "");
    // A negative step also leaves the text unchanged.
    EXPECT_EQ(RemoveEvery("ABC", -1, 1), "ABC");
}

TEST(TextHelpers, ContainsLoweredIgnoresCaseAsTheLocaleDoes) {
    struct Case {
        const char* text;
        const char* needle;  // as typed; lowered here
        bool found;
    };
    // The needle must already be lowered; the loop does that with ToLower. Ё does not match Е, and
    // an empty needle never matches, even in an empty text.
    const Case cases[] = {
        {"Ленина", "ленин", true},        {"пр. Ленина", "ленин", true}, {"ЛЕНИНГРАДСКАЯ", "ленин", true},
        {"ЛЕНИНГРАДСКАЯ", "ЛенИН", true}, {"Ёлочная", "ёл", true},       {"ЁЛКИНА", "ёлк", true},
        {"ЕЛКИНА", "ёлк", false},  // Ё is a letter of its own
        {"Мира 12а", "12А", true},        {"Lenina", "NINA", true},      {"Мира", "ленин", false},
        {"Мир", "мира", false},           {"Мира", "", false},           {"", "", false},
        {"абвгд", "где", false},          {"абвгд", "гд", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsLowered(cp1251::FromUtf8(c.text), cp1251::ToLower(cp1251::FromUtf8(c.needle))), c.found)
            << c.text << " / " << c.needle;
}

TEST(TextHelpers, PadKeepTrim) {
    EXPECT_EQ(PadLeft("7", 3, '0'), "007");
    EXPECT_EQ(PadLeft("1234", 3, '0'), "1234");
    std::string text = "a1b2c3";
    EXPECT_EQ(KeepOnly(text, "0123456789"), "123");
    EXPECT_EQ(text, "123");
    EXPECT_EQ(TrimText("\t  x y \r\n"), "x y");
    // Only ASCII blanks such as tab, space, CR and LF are trimmed.
    EXPECT_EQ(TrimText("\xA0x\xA0"), "\xA0x\xA0");  // a no-break space is not a blank
    EXPECT_EQ(TrimText(""), "");
}

TEST(TextHelpers, FindAllIgnoresCaseAndReportsOverlaps) {
    EXPECT_EQ(FindAll("aaaa", "aa"), (std::vector<int>{1, 2, 3}));
    // Positions are 1-based and case-blind: "Ленина" and the space take 7 characters, so the
    // second word starts at 8.
    EXPECT_EQ(FindAll("Ленина ЛЕНИНА"_cp, "ленин"_cp), (std::vector<int>{1, 8}));
    EXPECT_TRUE(FindAll("abc", "").empty());
    EXPECT_TRUE(FindAll("a", "abc").empty());
}

TEST(TextHelpers, ReplaceAll) {
    std::string same = "Abc abc";
    // Matches are found in any case, and the replacement is put in exactly as given.
    ReplaceAll(same, "ABC", "xyz");
    EXPECT_EQ(same, "xyz xyz");
    std::string longer = "a-b-c";
    ReplaceAll(longer, "-", "--");
    EXPECT_EQ(longer, "a--b--c");
    std::string shorter = "a--b--c";
    ReplaceAll(shorter, "--", "");
    EXPECT_EQ(shorter, "abc");
    std::string overlapping = "aaaa";
    // Only a length bound is checked here, because overlapping matches have no fixed result.
    ReplaceAll(overlapping, "aa", "b");  // must not crash or run past the end
    EXPECT_LE(overlapping.size(), 4u);
}

TEST(TextHelpers, CharacterClasses) {
    EXPECT_TRUE(IsDigitChar('0'));
    EXPECT_FALSE(IsDigitChar('a'));
    EXPECT_TRUE(IsHexChar('f'));
    EXPECT_FALSE(IsHexChar('g'));
    EXPECT_FALSE(IsHexChar('\0'));
    int letters = 0;
    for (unsigned code = 0; code < 256; ++code) letters += IsLayoutLetter(static_cast<char>(code)) ? 1 : 0;
    // 116 is 52 Latin letters plus 64 Cyrillic ones; Ё and ё are not counted, as the two checks
    // below confirm.
    EXPECT_EQ(letters, 116);
    EXPECT_TRUE(IsLayoutLetter("й"_cp[0]));
    EXPECT_TRUE(IsLayoutLetter('Q'));
    EXPECT_FALSE(IsLayoutLetter("ё"_cp[0]));
    EXPECT_FALSE(IsLayoutLetter("Ё"_cp[0]));
    EXPECT_TRUE(IsInSet('x', "xyz"));
    // A NUL is not taken as a member of the set.
    EXPECT_FALSE(IsInSet('\0', "xyz"));
}

TEST(TextHelpers, SplitTextNumber) {
    struct Row {
        std::string input, text, number;
    };
    // Surrounding blanks are trimmed first. A text that begins with digits gives them as the
    // number and the rest as the text, while "A1B2" splits at its last run of digits.
    const Row rows[] = {
        {"COM3", "COM", "3"}, {"COM12", "COM", "12"}, {" 12ABC ", "ABC", "12"}, {"123", "", "123"},
        {"", "", ""},         {"ABC", "ABC", ""},     {"A1B2", "A1B", "2"},
    };
    for (const auto& row : rows) {
        // Both outputs start as "junk" to show that every call overwrites them, even with empty
        // results.
        std::string text = "junk", number = "junk";
        SplitTextNumber(row.input, text, number);
        EXPECT_EQ(text, row.text) << row.input;
        EXPECT_EQ(number, row.number) << row.input;
    }
}

TEST(TextHelpers, DecodePairs) {
    // Each pair gives the first byte minus the second: 0x42 − 0x01 = 0x41, which is 'A'. A lone
    // last byte is kept, and 0x01 − 0x02 wraps around to 0xFF.
    EXPECT_EQ(DecodePairs("\x42\x01\x43\x01"), "AB");
    EXPECT_EQ(DecodePairs("\x42\x01Z"), "AZ");
    EXPECT_EQ(DecodePairs("\x01\x02"), "\xFF");  // modulo 256
    EXPECT_EQ(DecodePairs(""), "");
}

TEST(TextHelpers, ParseSmallNumber) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    for (const Case& c : std::vector<Case>{{"1", true, 1},
                                           {"255", true, 255},
                                           {"007", true, 7},
                                           {"0", false, 0},
                                           {"256", false, 0},
                                           {"1000", false, 0},
                                           {"", false, 0},
                                           {" 5", false, 0},
                                           {"+5", false, 0},
                                           {"5x", false, 0}}) {
        int value = -1;
        // Only plain digits within 1..255 are accepted, leading zeros allowed. On failure, the
        // output value is left as it was (-1).
        EXPECT_EQ(ParseSmallNumber(c.text, 1, 255, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -1) << c.text;
    }
}

TEST(TextHelpers, StrToIntDef) {
    EXPECT_EQ(StrToIntDef("5", 0), 5);
    EXPECT_EQ(StrToIntDef("  -12", 0), -12);
    EXPECT_EQ(StrToIntDef("+3", 0), 3);
    EXPECT_EQ(StrToIntDef("abc", 5), 5);
    EXPECT_EQ(StrToIntDef("", 5), 5);
    EXPECT_EQ(StrToIntDef("-", 5), 5);
    // Leading blanks are allowed but trailing ones are not.
    EXPECT_EQ(StrToIntDef("12 ", 5), 5);
    EXPECT_EQ(StrToIntDef("2147483647", 5), 2147483647);
    EXPECT_EQ(StrToIntDef("-2147483648", 5), INT32_MIN);
    EXPECT_EQ(StrToIntDef("2147483648", 5), 5);
    EXPECT_EQ(StrToIntDef("99999999999999999999", 5), 5);
}

TEST(TextHelpers, HexAndBinaryTexts) {
    EXPECT_EQ(HexToInt("1F", -1), 31);
    EXPECT_EQ(HexToInt("ff", -1), 255);
    // Eight hex digits fill all 32 bits and come back as -1, while nine fall back.
    EXPECT_EQ(HexToInt("FFFFFFFF", 0), -1);
    EXPECT_EQ(HexToInt("100000000", 7), 7);
    EXPECT_EQ(HexToInt("", 7), 7);
    EXPECT_EQ(HexToInt("1G", 7), 7);
    // A width of -1 gives the natural length, four bits for each hex digit.
    EXPECT_EQ(HexToBinText("A0", 0, -1), "10100000");
    EXPECT_EQ(HexToBinText("5", 0, 8), "00000101");
    // A text that is not hex takes the given value 3, written in 4 binary digits.
    EXPECT_EQ(HexToBinText("zz", 3, 4), "0011");
    EXPECT_EQ(BinTextToInt("101"), 5);
    EXPECT_EQ(BinTextToInt("1x1"), 5);  // anything but "1" counts as 0
    EXPECT_EQ(BinTextToInt(""), 0);
    EXPECT_EQ(BinToHexText("10100000", -1), "A0");
    EXPECT_EQ(BinToHexText("1", 4), "0001");
    // An empty binary text gives "0".
    EXPECT_EQ(BinToHexText("", -1), "0");
}

TEST(TextHelpers, HexPairValue) {
    EXPECT_EQ(HexPairValue("FF"), 255);
    EXPECT_EQ(HexPairValue("a0"), 160);
    // Only the hex digits at the end count, so "G5" gives 5, and "5G" and the non-ASCII pair give
    // 0.
    EXPECT_EQ(HexPairValue("G5"), 5);
    EXPECT_EQ(HexPairValue("5G"), 0);
    EXPECT_EQ(HexPairValue(""), 0);
    EXPECT_EQ(HexPairValue("\xC0\xC1"), 0);
}

}  // namespace
