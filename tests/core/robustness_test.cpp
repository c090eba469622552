// Every text helper on hostile texts: empty, odd-length, high bytes, NULs.
// Each result is held against what the helper must give, worked out here
// another way (brute force, the standard library's conversions); the
// sanitizers catch what goes wrong underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cstdio>
#include <optional>
#include <random>

#include "Cp1251.h"
#include "html_color.h"
#include "key_text.h"
#include "text_helpers.h"

namespace {

std::vector<std::string> HostileTexts() {
    // Fixed edge cases come first: empty texts, lone high bytes, embedded NULs, numbers just
    // inside and just past 32 bits, and mixed-case hex. Then 200 random texts are added.
    std::vector<std::string> texts = {"", "F", "FFF", "\x80", "\xFF\xFE\xFD", std::string(1, '\0'),
                                      std::string("A\0B", 3), std::string(23, '\xFF'), std::string(31, ' '),
                                      // numbers at and past the edges of 32 bits
                                      "  -2147483648", "+2147483647", "2147483648", "-0", "00000000000000000012", "+-5",
                                      "12 ", "fFfFfFfF", "1FFFFFFFF", "0000000000ABCDEF", "x1a2B",
                                      "10110011101100111011001110110011101", "aaaa", "\xDF\xFF\xDF"};
    // A fixed seed makes the random texts the same on every run, so a failure can be repeated.
    std::mt19937 rng(1251);
    for (int n = 0; n < 200; ++n) {
        // `rng() % 40` gives lengths from 0 to 39, and every byte value can appear.
        std::string t(rng() % 40, '\0');
        for (char& c : t) c = static_cast<char>(rng() % 256);
        texts.push_back(t);
    }
    return texts;
}

bool IsAsciiHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Every place (1-based) where `pattern` stands in `text`, case aside, by
// trying each position.
std::vector<int> Occurrences(const std::string& text, const std::string& pattern) {
    std::vector<int> at;
    if (pattern.empty()) return at;
    // Both sides are lowered with the CP1251 rules, so Cyrillic capitals match their small
    // letters, as in the helpers under test.
    const std::string hay = cp1251::ToLower(text), needle = cp1251::ToLower(pattern);
    // Writing the bound as `i + needle.size() <= hay.size()` keeps it from underflowing when the
    // needle is longer than the text.
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (hay.compare(i, needle.size(), needle) == 0) at.push_back(static_cast<int>(i) + 1);
    return at;
}

// Left to right, each occurrence replaced; what ReplaceAll must give when no
// two occurrences overlap.
std::string Replaced(const std::string& text, const std::string& find, const std::string& replace) {
    std::string out;
    const std::vector<int> at = Occurrences(text, find);
    std::size_t next = 0;
    for (int pos : at) {
        // Copies the original text from the end of the previous match up to this one, then the
        // replacement. For "abab" with "b", the matches are at {2, 4} and the result is "a", the
        // replacement, "a", the replacement.
        out.append(text, next, static_cast<std::size_t>(pos - 1) - next).append(replace);
        next = static_cast<std::size_t>(pos - 1) + find.size();
    }
    return out.append(text, next);
}

bool Overlapping(const std::vector<int>& at, std::size_t length) {
    for (std::size_t i = 1; i < at.size(); ++i)
        if (static_cast<std::size_t>(at[i] - at[i - 1]) < length) return true;
    return false;
}

// Blanks, an optional sign, decimal digits and nothing else, within 32 bits.
std::optional<int32_t> Decimal(std::string_view text) {
    // Only spaces are skipped, and only in front; "12 " still fails the all-digits check below.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
    // After leading zeros are stripped, "00000000000000000012" becomes "12", so from_chars into
    // int64 cannot overflow on a padded number.
    int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // "-0" gives 0, and "+-5" has already failed the digit check.
    const int64_t value = negative ? -magnitude : magnitude;
    // The limits are asymmetric: "-2147483648" passes but "2147483648" does not.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// All hexadecimal digits, within 32 bits.
std::optional<uint32_t> Hex(const std::string& text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsAsciiHex)) return std::nullopt;
    // This is the first significant digit, or the last character when all are zero, so "0" stays
    // one digit. "0000000000ABCDEF" is cut to six digits and passes; "1FFFFFFFF" has nine and
    // fails.
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    if (text.size() - first > 8) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(text.substr(first), nullptr, 16));
}

std::string HexDigits(uint32_t value, int width) {
    char digits[16];
    // Zero-padded uppercase to at least `width` digits; a 32-bit value needs at most 8, which fits
    // the buffer.
    std::snprintf(digits, sizeof digits, "%0*X", width, value);
    return digits;
}

// '1' is a one and anything else a zero; the last 32 characters count.
uint32_t Bits(const std::string& text) {
    // Only the last 32 characters count.
    std::string bits = text.substr(text.size() > 32 ? text.size() - 32 : 0);
    // Every other character becomes '0' before it reaches the bitset.
    for (char& c : bits) c = c == '1' ? '1' : '0';
    return bits.empty() ? 0u : static_cast<uint32_t>(std::bitset<32>(bits).to_ulong());
}

TEST(HelperRobustness, HostileTextsNeverBreakTheHelpers) {
    for (const std::string& text : HostileTexts()) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string a = text;
        // NormalizeKeyText keeps at most 16 uppercase hex digits and reports completeness exactly
        // when it has 16.
        const bool complete = NormalizeKeyText(a);
        EXPECT_EQ(complete, a.size() == 16);
        EXPECT_LE(a.size(), 16u);
        EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        for (bool spaced : {false, true}) {
            std::string b = text;
            if (SetKeyCrc(b, spaced)) {
                // A key that takes its check byte is 16 digits, or 23 characters spaced (16 digits
                // and 7 blanks); setting it a second time must change nothing.
                EXPECT_EQ(b.size(), spaced ? 23u : 16u);
                std::string again = b;
                EXPECT_TRUE(SetKeyCrc(again, spaced));
                EXPECT_EQ(again, b) << "a key with its check byte keeps it";
            }
        }
        EXPECT_LE(SpaceKeyText(text).size(), text.size() * 2);
        EXPECT_LE(RemoveEvery(text, 3, 1).size(), text.size());
        EXPECT_GE(InsertEvery(text, 1, "--").size(), text.size());

        std::string c = text;
        // The set includes the high byte 0x80 to check that bytes above 127 are matched as they
        // are. The result is both returned and written back into `c`.
        const std::string kept = KeepOnly(c, "ABC\x80");
        std::string allowed = text;
        std::erase_if(allowed, [](char ch) { return ch != 'A' && ch != 'B' && ch != 'C' && ch != '\x80'; });
        EXPECT_EQ(kept, allowed);
        EXPECT_EQ(c, allowed);

        const std::string head = text.substr(0, 2);
        std::string d = text;
        ReplaceAll(d, head, "xyz");
        // The model is only used when no two matches overlap, since it does not fix a result for
        // overlaps.
        if (!Overlapping(Occurrences(text, head), head.size())) {
            EXPECT_EQ(d, Replaced(text, head, "xyz"));
        }
        std::string e = text;
        ReplaceAll(e, "\xFF", "");
        std::string withoutYa = text;  // 0xFF is "я", and its capital 0xDF goes with it
        std::erase_if(withoutYa, [](char ch) { return ch == '\xFF' || ch == '\xDF'; });
        EXPECT_EQ(e, withoutYa);

        // The tail is the second half of the text, so it matches at position size/2 + 1 at least
        // once. The count check makes sure that spot is reported once even when matches overlap,
        // as they do in "aaaa".
        const std::string tail = text.substr(text.size() / 2);
        const std::vector<int> found = FindAll(text, tail);
        EXPECT_EQ(found, Occurrences(text, tail));
        if (!tail.empty()) {
            EXPECT_EQ(std::count(found.begin(), found.end(), static_cast<int>(text.size() / 2 + 1)), 1);
        }

        // The trailing run of digits, or of other characters, against what stands before it.
        std::string tp, np;
        // After trimming, a text that ends in digits splits into text and its trailing digit run;
        // otherwise it splits into leading digits and the rest, so " 12ABC " gives "ABC" and "12".
        SplitTextNumber(text, tp, np);
        const std::string trimmed = TrimText(text);
        const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
        if (!trimmed.empty() && isDigit(trimmed.back())) {
            EXPECT_EQ(tp + np, trimmed);
            EXPECT_TRUE(std::all_of(np.begin(), np.end(), isDigit));
            EXPECT_TRUE(tp.empty() || !isDigit(tp.back()));
        } else {
            EXPECT_EQ(np + tp, trimmed);
            EXPECT_TRUE(std::none_of(tp.begin(), tp.end(), isDigit));
            EXPECT_TRUE(np.empty() || isDigit(np.back()));
        }
        // One output character for each pair, with a lone last byte counting as a pair.
        EXPECT_EQ(DecodePairs(text).size(), (text.size() + 1) / 2);

        const std::optional<uint32_t> hex = Hex(text);
        // Eight hex digits are read back as int32, so "fFfFfFfF" must give -1; any text that is
        // not hex must give the fallback.
        EXPECT_EQ(HexToInt(text, -7), hex ? static_cast<int32_t>(*hex) : -7);
        const std::string bin = HexToBinText(text, 0, 40);
        EXPECT_EQ(bin.size(), 40u);
        EXPECT_EQ(bin.find_first_not_of("01"), std::string::npos);
        // HexToBinText always gives 40 binary digits, with 0 standing in for a text that is not
        // hex, and reading them back gives the value.
        EXPECT_EQ(static_cast<uint32_t>(BinTextToInt(bin)), hex.value_or(0));
        EXPECT_EQ(static_cast<uint32_t>(BinTextToInt(text)), Bits(text));
        // Padding to three digits must match the %03X form of the same bits.
        EXPECT_EQ(BinToHexText(text, 3), HexDigits(Bits(text), 3));

        // The hexadecimal digits at the end of the text; past eight, only the last eight count.
        std::size_t run = text.size();
        while (run > 0 && IsAsciiHex(text[run - 1])) --run;
        // For "x1a2B" the run stops at 'x', leaving "1a2B", which is 0x1A2B. For "\xDF\xFF\xDF"
        // nothing is left, and the value must be 0.
        const std::string trailing = text.substr(std::max(run, text.size() >= 8 ? text.size() - 8 : 0));
        EXPECT_EQ(static_cast<uint32_t>(HexPairValue(text)), trailing.empty() ? 0u : *Hex(trailing));

        const std::optional<int32_t> number = Decimal(text);
        EXPECT_EQ(StrToIntDef(text, -7), number.value_or(-7));
        // Trying two fallbacks shows a parsed value never comes from the fallback.
        EXPECT_EQ(StrToIntDef(text, 5), number.value_or(5)) << "the fallback is only for what is no number";

        HTMLColor color;
        color.SetText(text);
        // Whatever the input, the colour text is always 7 characters.
        EXPECT_EQ(color.Text().size(), 7u);
    }
}

}  // namespace
