/*
 * Tests the key and paste rules behind the validating edit without any widget. FProcessKey takes
 * the settings, the text with its selection, and a typed character; it returns whether the
 * character passes and may rewrite it. FilterPasteText, PastedNumberText and LeadingNumber decide
 * what pasted text becomes. SetValidateType and SetValidateString set the type along with the
 * fields each one resets. Tables of rows run through one helper, so each row names its own type
 * and expected result.
 */
#include "validate_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Cp1251.h"

using namespace cp1251_literals;

namespace {

// Settings as SetValidateType leaves them for one type, including the default mantissa, which
// FloatsWithMantissa checks is 2.
ValidateSettings Typed(TValidateType type) {
    ValidateSettings settings;
    SetValidateType(settings, type);
    return settings;
}

// One typed key: the type and text, the selection as start and length, the typed character, and
// what FProcessKey should leave in it.
struct KeyRow {
    TValidateType type;
    const char* text;
    int selStart;
    int selLength;
    char typed;
    char result;  // 0: rejected
};

// Copies the shared settings for each row and overrides only the type, so range limits, a custom
// set and the mantissa carry across rows. A row passes when the returned flag and the character
// both match; 0 means refused and cleared.
void CheckKeys(const ValidateSettings& settings, std::initializer_list<KeyRow> rows) {
    for (const auto& row : rows) {
        ValidateSettings s = settings;
        s.ValidateType = row.type;
        char ch = row.typed;
        const bool passed = FProcessKey(s, EditState{row.text, row.selStart, row.selLength}, ch);
        EXPECT_EQ(ch, row.result) << row.type << " '" << row.text << "' at " << row.selStart << "+" << row.selLength
                                  << " typed " << row.typed;
        EXPECT_EQ(passed, row.result != 0);
    }
}

// The minus sign is allowed only at position 0 and only if no sign is already there, unless the
// selection covers the old sign. Nothing may go before a sign, not even past a leading blank.
// vtIntegerPs takes no sign at all.
TEST(ValidateRules, SignedAndUnsignedIntegers) {
    CheckKeys(Typed(vtInteger), {
                                    {vtInteger, "12", 0, 0, '-', '-'},
                                    {vtInteger, "-12", 0, 0, '-', 0},
                                    {vtInteger, "-12", 0, 0, '5', 0},  // nothing before the minus sign
                                    {vtInteger, " -12", 0, 0, '5', 0},
                                    {vtInteger, "-12", 0, 1, '-', '-'},  // replaces the sign
                                    {vtInteger, "-12", 0, 1, '5', '5'},
                                    {vtInteger, "-12", 3, 0, '5', '5'},
                                    {vtInteger, "12", 1, 0, '-', 0},
                                    {vtInteger, "12", 2, 0, '.', 0},
                                    {vtInteger, "12", 2, 0, 'a', 0},
                                    {vtIntegerPs, "12", 0, 0, '-', 0},
                                    {vtIntegerPs, "12", 2, 0, '.', 0},
                                    {vtIntegerPs, "12", 2, 0, '7', '7'},
                                    {vtInteger, "12", 2, 0, '\b', '\b'},  // control characters always pass
                                });
}

// With mantissa 2, a digit after the point is refused once two decimals follow it, but digits
// before the point are still accepted. A point is refused while one remains outside the selection.
// A comma is not taken as a point, and the Ps variant refuses the minus.
TEST(ValidateRules, FloatsWithMantissa) {
    const ValidateSettings floats = Typed(vtFloat);
    ASSERT_EQ(floats.Mantissa, 2);
    CheckKeys(floats, {
                          {vtFloat, "3.14", 4, 0, '1', 0},    // a third decimal
                          {vtFloat, "3.14", 1, 0, '1', '1'},  // before the point
                          {vtFloat, "3.14", 0, 0, '1', '1'},
                          {vtFloat, "3.1", 3, 0, '5', '5'},
                          {vtFloat, "3.14", 4, 0, '.', 0},
                          {vtFloat, "3.14", 1, 2, '.', '.'},  // the selection holds the point
                          {vtFloat, "3.14", 2, 2, '.', 0},
                          {vtFloat, "3", 1, 0, '.', '.'},
                          {vtFloat, "3.14", 0, 0, '-', '-'},
                          {vtFloat, "-3.14", 0, 0, '-', 0},
                          {vtFloat, "-3.14", 0, 0, '2', 0},
                          {vtFloat, "3", 1, 0, ',', 0},
                          {vtFloatPs, "3", 0, 0, '-', 0},
                          {vtFloatPs, "3", 1, 0, '.', '.'},
                          {vtFloatPs, "3.14", 4, 0, '9', 0},
                          {vtFloatPs, "3.14", 0, 0, '9', '9'},
                      });
}

// vtHex keeps the case and the up and low variants convert it; letters past F are refused.
// vtCustom uses the ranges from SetValidateString, so "0-9A-F_" takes digits, upper-case A..F and
// the underscore, but not lower case. vtNone lets a byte above 127 through too.
TEST(ValidateRules, HexDigitsAndCustomSets) {
    ValidateSettings custom;
    SetValidateString(custom, "0-9A-F_");
    CheckKeys(custom, {
                          {vtHex, "", 0, 0, 'a', 'a'},
                          {vtHex, "", 0, 0, 'G', 0},
                          {vtHexUp, "", 0, 0, 'a', 'A'},
                          {vtHexUp, "", 0, 0, 'g', 0},
                          {vtHexLo, "", 0, 0, 'B', 'b'},
                          {vtOnlyDigits, "", 0, 0, '7', '7'},
                          {vtOnlyDigits, "", 0, 0, '-', 0},
                          {vtOnlyDigits, "", 0, 0, '\r', '\r'},
                          {vtCustom, "", 0, 0, '5', '5'},
                          {vtCustom, "", 0, 0, 'C', 'C'},
                          {vtCustom, "", 0, 0, 'c', 0},
                          {vtCustom, "", 0, 0, '_', '_'},
                          {vtCustom, "", 0, 0, '-', 0},
                          {vtNone, "", 0, 0, '\xC9', '\xC9'},
                      });
    // A Cp1251 range is compared byte by byte: the upper-case range takes its upper-case letter
    // but not the lower-case one.
    ValidateSettings cyrillic;
    SetValidateString(cyrillic, "А-Я-"_cp);  // a trailing "-" stands for itself
    CheckKeys(cyrillic, {
                            {vtCustom, "", 0, 0, "Ж"_cp[0], "Ж"_cp[0]},
                            {vtCustom, "", 0, 0, "ж"_cp[0], 0},
                            {vtCustom, "", 0, 0, '-', '-'},
                        });
}

// RangeMode judges the key by the number the text would become once the character is inserted at
// the cursor, or over the selection.
TEST(ValidateRules, RangeChecksTheTextAsItWouldBecome) {
    ValidateSettings settings = Typed(vtInteger);
    settings.RangeMode = true;
    settings.MinValue = 0;
    settings.MaxValue = 100;
    CheckKeys(settings, {
                            {vtInteger, "10", 2, 0, '0', '0'},
                            {vtInteger, "10", 2, 0, '1', 0},    // 101
                            {vtInteger, "10", 0, 0, '5', 0},    // 510
                            {vtInteger, "99", 0, 2, '7', '7'},  // 7
                            {vtInteger, "99", 1, 1, '0', '0'},  // 90
                        });
}

// The selection is removed before the character goes in, so "123" with 1..2 selected becomes 19,
// which is within the maximum of 20.
TEST(ValidateRules, RangeWithSelectionReplaced) {
    ValidateSettings settings = Typed(vtIntegerPs);
    settings.RangeMode = true;
    settings.MaxValue = 20;
    struct Row {
        const char* text;
        int start, length;
        char typed;
        bool passes;
    };
    const Row rows[] = {
        {"123", 1, 2, '9', true},   // "19"
        {"123", 0, 2, '9', false},  // "93"
        {"5", 0, 1, '7', true},     // "7", not "75"
        {"1", 1, 0, '9', true},    {"2", 1, 0, '1', false},
    };
    for (const auto& row : rows) {
        char ch = row.typed;
        EXPECT_EQ(FProcessKey(settings, EditState{row.text, row.start, row.length}, ch), row.passes) << row.text;
    }
    settings.MinValue = 10;  // a lower limit refuses the first digit of most numbers
    char ch = '5';
    // An empty text plus '5' gives 5, which is below 10, so the key is refused.
    EXPECT_FALSE(FProcessKey(settings, EditState{"", 0, 0}, ch));
}

// An empty string leaves the type alone. A non-empty string switches to vtCustom but keeps the
// range, the limits and the mantissa. SetValidateType resets them: range off, limits 0..1, and
// mantissa 0 for custom or 2 for floats. Switching to vtFloatPs empties the string.
TEST(ValidateRules, TypeAndStringSettersReset) {
    ValidateSettings settings = Typed(vtFloat);
    settings.RangeMode = true;
    settings.MaxValue = 5;
    settings.MinValue = -5;
    settings.Mantissa = 4;
    SetValidateString(settings, "");
    EXPECT_EQ(settings.ValidateType, vtFloat);
    SetValidateString(settings, "abc");
    EXPECT_EQ(settings.ValidateType, vtCustom);
    EXPECT_TRUE(settings.RangeMode);
    EXPECT_EQ(settings.Mantissa, 4);
    EXPECT_EQ(settings.MaxValue, 5);
    EXPECT_EQ(settings.MinValue, -5);

    SetValidateType(settings, vtCustom);
    EXPECT_EQ(settings.ValidateString, "abc");
    EXPECT_FALSE(settings.RangeMode);
    EXPECT_EQ(settings.MaxValue, 1);
    EXPECT_EQ(settings.MinValue, 0);
    EXPECT_EQ(settings.Mantissa, 0);
    SetValidateType(settings, vtFloatPs);
    EXPECT_EQ(settings.ValidateString, "");
    EXPECT_EQ(settings.Mantissa, 2);
}

// LeadingNumber reads the number at the start of the text after any blanks. It allows a sign and a
// point with digits on only one side, and takes an exponent only when digits follow it. Anything
// else gives 0, a comma ends the number, underflow gives 0 and overflow gives infinity.
TEST(ValidateRules, LeadingNumber) {
    const std::pair<const char*, double> rows[] = {
        {"12.7", 12.7}, {"  -3.5e2xyz", -350},
        {"+4", 4},      {"1e", 1},
        {"1e+", 1},     {".5", 0.5},
        {"5.", 5},      {"abc", 0},
        {"", 0},        {"-", 0},
        {".", 0},       {"12,5", 12},
        {"1e-400", 0},
    };
    for (auto [text, value] : rows) EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << text;
    EXPECT_TRUE(std::isinf(LeadingNumber("1e400")));
}

// FilterPasteText keeps the characters the type's key rules accept and converts hex case. Numeric
// types get their text back whole.
TEST(ValidateRules, Paste) {
    struct Row {
        TValidateType type;
        const char* pasted;
        std::string kept;
    };
    const Row rows[] = {
        {vtHexUp, "a1g2", "A12"},       {vtOnlyDigits, "1 2x3", "123"},
        {vtOnlyDigits, "12\r\n", "12"}, {vtIntegerPs, "-5", "-5"},  // numeric boxes take the text as it is
        {vtFloat, "abc", "abc"},        {vtHexLo, "FfX", "ff"},
    };
    for (const auto& row : rows) EXPECT_EQ(FilterPasteText(Typed(row.type), row.pasted), row.kept) << row.pasted;

    struct NumberRow {
        TValidateType type;
        int mantissa;
        const char* text;
        std::optional<std::string> result;
    };
    // PastedNumberText formats the leading number with the mantissa, rounding 3.14159 to 3.14 and
    // padding 2 to 2.000. It gives nullopt for 1e400 and for values outside an active range, such
    // as 500 or -1 against 0..100.
    const NumberRow numbers[] = {
        {vtInteger, 0, "12.7", "13"},          {vtInteger, 0, "abc", "0"}, {vtIntegerPs, 0, "-5", "-5"},
        {vtFloat, 2, "3.14159", "3.14"},       {vtFloat, 3, "2", "2.000"}, {vtFloatPs, 2, "7.5abc", "7.50"},
        {vtInteger, 0, "1e400", std::nullopt},
    };
    for (const auto& row : numbers) {
        ValidateSettings settings = Typed(row.type);
        settings.Mantissa = row.mantissa;
        EXPECT_EQ(PastedNumberText(settings, row.text), row.result) << row.text;
    }
    ValidateSettings ranged = Typed(vtInteger);
    ranged.RangeMode = true;
    ranged.MaxValue = 100;
    EXPECT_EQ(PastedNumberText(ranged, "500"), std::nullopt);
    EXPECT_EQ(PastedNumberText(ranged, "100"), "100");
    EXPECT_EQ(PastedNumberText(ranged, "-1"), std::nullopt);
}

}  // namespace
