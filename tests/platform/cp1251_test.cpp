/*
 * Tests the CP1251 conversions and case mapping. Every byte must survive a trip through UTF-16 and
 * through UTF-8, and chosen codes must map to the code points Windows gives them. Characters with
 * no CP1251 byte become '?', and case changes only the Latin and Cyrillic letters. The _cp literal
 * turns UTF-8 source text into CP1251 bytes, so the tests can name letters readably.
 */
#include "Cp1251.h"

#include <gtest/gtest.h>

using namespace cp1251_literals;

namespace {

// The cast gives each code from 0 to 255 its own one-byte string.
std::string Byte(unsigned v) {
    return std::string(1, static_cast<char>(v));
}

TEST(Cp1251, EveryCodeRoundTripsThroughUtf16AndUtf8) {
    // All 256 codes must come back unchanged, control bytes included. So every byte needs a
    // Unicode mapping, even slots such as 0x98 that the table maps to themselves.
    for (unsigned code = 0; code < 256; ++code) {
        const std::string one = Byte(code);
        EXPECT_EQ(cp1251::FromUtf16(cp1251::ToUtf16(one)), one) << code;
        EXPECT_EQ(cp1251::FromUtf8(cp1251::ToUtf8(one)), one) << code;
    }
}

TEST(Cp1251, TableAsWindowsDefinesIt) {
    struct Row {
        unsigned code;
        char16_t unicode;
    };
    const Row rows[] = {
        {0x41, u'A'}, {0x80, u'Ђ'}, {0x88, u'€'}, {0x98, 0x0098}, {0xA0, 0x00A0}, {0xA8, u'Ё'}, {0xB8, u'ё'},
        {0xB9, u'№'}, {0xC0, u'А'}, {0xDF, u'Я'}, {0xE0, u'а'},   {0xFF, u'я'},   {0x96, u'–'}, {0x97, u'—'},
        {0xAB, u'«'}, {0xBB, u'»'}, {0xA5, u'Ґ'}, {0xB4, u'ґ'},   {0xB2, u'І'},   {0xB3, u'і'},
    };
    for (const auto& row : rows) EXPECT_EQ(cp1251::ToUnicode(static_cast<unsigned char>(row.code)), row.unicode);
}

TEST(Cp1251, UnmappableCharactersBecomeQuestionMarks) {
    char out = 0;
    // FromUnicode returns false and still writes '?' to out.
    EXPECT_FALSE(cp1251::FromUnicode(U'ä', out));
    EXPECT_EQ(out, '?');
    EXPECT_EQ(cp1251::FromUtf8("a\xE4\xB8\xAD"
                               "b"),
              "a?b");                                      // a CJK character
    EXPECT_EQ(cp1251::FromUtf8("\xF0\x9F\x98\x80"), "?");  // outside the BMP
    EXPECT_EQ(cp1251::FromUtf16(u"\U0001F600x"), "?x");    // one surrogate pair, one '?'
    EXPECT_EQ(cp1251::FromUtf8("\xC3"), "?");              // truncated sequence
    // Rejected UTF-8 gives one '?' per byte here: two for the overlong pair and three for the
    // surrogate sequence. A whole valid character outside the page gives only one.
    EXPECT_EQ(cp1251::FromUtf8("\xC0\x80"), "??");         // overlong NUL
    EXPECT_EQ(cp1251::FromUtf8("\xED\xA0\x80"), "???");    // lone surrogate
}

TEST(Cp1251, LiteralsAreCp1251Bytes) {
    EXPECT_EQ("Ёж"_cp, "\xA8\xE6");
    EXPECT_EQ(cp1251::ToUtf8("Ёж"_cp), "Ёж");
}

TEST(Cp1251, CaseOfEveryCyrillicLetter) {
    // А..Я and а..я, then the letters of the other Cyrillic alphabets in the page.
    for (unsigned upper = 0xC0; upper <= 0xDF; ++upper) {
        // The Russian capitals and small letters each fill one block, 32 codes apart, so adding 32
        // lowers a capital.
        EXPECT_EQ(cp1251::ToLower(static_cast<char>(upper)), static_cast<char>(upper + 32));
        EXPECT_EQ(cp1251::ToUpper(static_cast<char>(upper + 32)), static_cast<char>(upper));
    }
    const std::pair<std::string, std::string> pairs[] = {
        {"Ё"_cp, "ё"_cp}, {"Ђ"_cp, "ђ"_cp}, {"Ѓ"_cp, "ѓ"_cp}, {"Љ"_cp, "љ"_cp}, {"Њ"_cp, "њ"_cp},
        {"Ќ"_cp, "ќ"_cp}, {"Ћ"_cp, "ћ"_cp}, {"Џ"_cp, "џ"_cp}, {"Ў"_cp, "ў"_cp}, {"Ј"_cp, "ј"_cp},
        {"Ґ"_cp, "ґ"_cp}, {"Є"_cp, "є"_cp}, {"Ї"_cp, "ї"_cp}, {"І"_cp, "і"_cp}, {"Ѕ"_cp, "ѕ"_cp},
    };
    for (const auto& [up, low] : pairs) {
        EXPECT_EQ(cp1251::ToLower(up), low) << cp1251::ToUtf8(up);
        EXPECT_EQ(cp1251::ToUpper(low), up) << cp1251::ToUtf8(low);
    }
}

TEST(Cp1251, CaseLeavesNonLettersAlone) {
    int changed = 0;
    for (unsigned code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        // Only bytes that ToUpper changes are counted and checked. A byte wrongly given a capital
        // would raise the count that is checked below.
        if (cp1251::ToUpper(c) == c) continue;
        ++changed;
        // Mapping up and back down is the identity for lower-case letters.
        EXPECT_EQ(cp1251::ToLower(cp1251::ToUpper(c)), c) << code;
    }
    EXPECT_EQ(changed, 26 + 32 + 15);                              // Latin, Russian, the other Cyrillic letters
    EXPECT_EQ(cp1251::ToUpper("№ 1-z"_cp), "№ 1-Z"_cp);            // № is not a letter
    EXPECT_EQ(cp1251::ToUpper(std::string_view("\xB5")), "\xB5");  // µ has no capital here
}

TEST(Cp1251, Utf8Validity) {
    struct Case {
        std::string_view bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xD0\x9C\xD0\xB8\xD1\x80\xD0\xB0", true},  // Мира
        {"\xF0\x9F\x94\x91", true},                  // a four-byte character
        {"\xCC\xE8\xF0\xE0", false},                 // Мира in CP1251
        {"\xD0", false},                             // cut short
        {"\xC0\x80", false},                         // overlong
        {"\xED\xA0\x80", false},                     // a surrogate
        {"\xF4\x90\x80\x80", false},                 // past U+10FFFF
    };
    // IsValidUtf8 must reject overlong forms, surrogates, code points past U+10FFFF and cut
    // sequences. The bytes are printed on failure to show which case went wrong.
    for (const auto& c : cases) EXPECT_EQ(cp1251::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace
