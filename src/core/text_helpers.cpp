/*
 * Small CP1251 text routines: trimming, inserting or removing separators at fixed spacing,
 * case-insensitive search and replace, and reading integers from decimal, hexadecimal and binary
 * text. Case folding goes through the cp1251 tables, and FindAll reports 1-based positions that
 * ReplaceAll consumes.
 */
#include "text_helpers.h"

#include <algorithm>
#include <array>

#include "Cp1251.h"

namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";

// Keyboard order of both layouts; the CP1251 codes of the Cyrillic rows
// are given as bytes so that the set does not depend on the source encoding.
const std::string& LayoutLetters() {
    using namespace cp1251_literals;
    static const std::string letters =
        "йцукенгшщзхъфывапролджэячсмитьбю"
        "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ"
        "qwertyuiopasdfghjklzxcvbnm"
        "QWERTYUIOPASDFGHJKLZXCVBNM"_cp;
    return letters;
}

// The do-while emits "0" for value 0; digits come out lowest first and are reversed, so 10 in base
// 2 gives "1010".
std::string ToBase(uint32_t value, unsigned base) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    do {
        out += digits[value % base];
        value /= base;
    } while (value != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsBlank(char c) {
    // Every byte up to 0x20, control characters included, counts as blank; bytes from 0x80 up do
    // not, because the char is read unsigned.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string TrimText(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string InsertEvery(std::string_view text, int n, std::string_view separator) {
    if (n <= 0) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / static_cast<std::size_t>(n) * separator.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // The separator follows every nth character but never the last: "ABCD" with n 2 and "-"
        // gives "AB-CD", and "ABC" gives "AB-C".
        if ((i + 1) % static_cast<std::size_t>(n) == 0 && i + 1 < text.size()) out += separator;
    }
    return out;
}

std::string RemoveEvery(std::string_view text, int n, int width) {
    if (n <= 0 || width <= 0) return std::string(text);
    std::string out;
    std::size_t skip = 0;
    // Each 1-based position that is a multiple of n starts a run of `width` dropped characters,
    // but the last character is always kept; with n 3 and width 1, "AB CD EF" loses the blanks at
    // positions 3 and 6 and becomes "ABCDEF".
    for (std::size_t pos = 1; pos <= text.size(); ++pos) {
        if (pos % static_cast<std::size_t>(n) == 0) skip = static_cast<std::size_t>(width);
        const bool last = pos == text.size();
        if (skip > 0 && !last) {
            --skip;
            continue;
        }
        skip = skip > 0 ? skip - 1 : 0;
        out += text[pos - 1];
    }
    return out;
}

std::string PadLeft(std::string_view text, int width, char fill) {
    std::string out(text);
    // Text longer than width comes back whole, never cut.
    if (width > 0 && out.size() < static_cast<std::size_t>(width))
        out.insert(0, static_cast<std::size_t>(width) - out.size(), fill);
    return out;
}

std::string KeepOnly(std::string& text, std::string_view allowed) {
    std::string out;
    for (char c : text)
        if (IsInSet(c, allowed)) out += c;
    // The argument is overwritten with the kept characters, and a copy is returned as well.
    text = out;
    return out;
}

std::vector<int> FindAll(std::string_view text, std::string_view pattern) {
    std::vector<int> positions;
    if (pattern.empty() || pattern.size() > text.size()) return positions;
    // Both sides are lowered and each search resumes one past the last hit, so matches may
    // overlap: "aaa" and "AA" give positions 1 and 2.
    const std::string hay = cp1251::ToLower(text);
    const std::string needle = cp1251::ToLower(pattern);
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1))
        positions.push_back(static_cast<int>(at) + 1);
    return positions;
}

bool ContainsLowered(std::string_view text, std::string_view loweredNeedle) {
    const std::array<char, 256>& lower = cp1251::LowerCaseTable();
    const auto low = [&lower](char c) { return lower[static_cast<unsigned char>(c)]; };
    // Only the text is lowered here, so a needle containing upper-case letters never matches; an
    // empty needle gives false.
    if (loweredNeedle.empty() || loweredNeedle.size() > text.size()) return false;
    const std::size_t last = text.size() - loweredNeedle.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (low(text[at]) != loweredNeedle[0]) continue;
        std::size_t k = 1;
        while (k < loweredNeedle.size() && low(text[at + k]) == loweredNeedle[k]) ++k;
        if (k == loweredNeedle.size()) return true;
    }
    return false;
}

void ReplaceAll(std::string& text, std::string_view find, std::string_view replace) {
    std::vector<int> positions = FindAll(text, find);
    // Matching is case-insensitive through FindAll; when the lengths are equal, replacing in place
    // moves nothing.
    if (find.size() == replace.size()) {
        for (int pos : positions) text.replace(static_cast<std::size_t>(pos - 1), replace.size(), replace);
        return;
    }
    // Overlapping finds land inside an earlier replacement; the bounds checks
    // keep that harmless.
    const auto findLen = static_cast<int>(find.size());
    const auto replaceLen = static_cast<int>(replace.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int pos = positions[i];
        if (pos < 1 || static_cast<std::size_t>(pos - 1) > text.size()) continue;
        text.erase(static_cast<std::size_t>(pos - 1), find.size());
        text.insert(static_cast<std::size_t>(pos - 1), replace);
        // Each replacement shifts every later position by the length difference, so the positions
        // still point at their matches in the edited text.
        for (std::size_t j = i + 1; j < positions.size(); ++j) positions[j] += replaceLen - findLen;
    }
}

bool IsInSet(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}
bool IsDigitChar(char c) {
    return IsInSet(c, kDigits);
}
bool IsLayoutLetter(char c) {
    return IsInSet(c, LayoutLetters());
}
bool IsHexChar(char c) {
    return IsInSet(c, kHexDigits);
}

void SplitTextNumber(std::string_view text, std::string& textPart, std::string& numberPart) {
    const std::string t = TrimText(text);
    textPart.clear();
    numberPart.clear();
    if (t.empty()) return;
    // The last character decides which trailing run is cut off: "ABC123" gives text "ABC" and
    // number "123", "123ABC" gives "ABC" and "123", and "1A2B" gives text "B" and number "1A2".
    const bool digitsLast = IsDigitChar(t.back());
    std::size_t split = t.size();
    while (split > 0 && IsDigitChar(t[split - 1]) == digitsLast) --split;
    if (digitsLast) {
        textPart = t.substr(0, split);
        numberPart = t.substr(split);
    } else {
        textPart = t.substr(split);
        numberPart = t.substr(0, split);
    }
}

std::string DecodePairs(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    // Each output byte is the first byte of a pair minus the second, modulo 256, so "ca" gives
    // byte 2; an odd last byte is copied as it is.
    for (; i + 1 < text.size(); i += 2)
        out += static_cast<char>(static_cast<unsigned char>(text[i]) - static_cast<unsigned char>(text[i + 1]));
    if (i < text.size()) out += text[i];
    return out;
}

LeadingDigits ReadLeadingInteger(std::string_view text) {
    LeadingDigits read;
    // Only spaces are skipped, not tabs; without digits the value is 0 with digits false, and end
    // stops after any sign.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The magnitude stops growing one past the largest, so any run of digits fits.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 2;
    // The cap sits one above INT32_MAX + 1, so "-2147483648" still reads exactly while
    // "-2147483649" and anything larger come out clamped.
    int64_t magnitude = 0;
    for (; i < text.size() && IsDigitChar(text[i]); ++i) {
        read.digits = true;
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
    }
    read.end = i;
    const int64_t value = negative ? -magnitude : magnitude;
    read.value = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    read.clamped = read.value != value;
    return read;
}

int32_t LeadingInteger(std::string_view text) {
    return ReadLeadingInteger(text).value;
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) {
    const LeadingDigits read = ReadLeadingInteger(text);
    // The whole text must be one integer: leading spaces and a sign are allowed, while trailing
    // characters, empty text or an out-of-range value give the fallback.
    return read.digits && !read.clamped && read.end == text.size() ? read.value : fallback;
}

bool ParseSmallNumber(std::string_view text, int low, int high, int& value) {
    // At most three digits, so the number cannot overflow; value is set only when it lies within
    // low to high inclusive.
    if (text.empty() || text.size() > 3) return false;
    int number = 0;
    for (char c : text) {
        if (!IsDigitChar(c)) return false;
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) return false;
    value = number;
    return true;
}

int32_t HexToInt(std::string_view text, int32_t fallback) {
    if (text.empty()) return fallback;
    uint64_t value = 0;
    for (char c : text) {
        const int d = HexDigitValue(c);
        if (d < 0) return fallback;
        value = value * 16 + static_cast<uint64_t>(d);
        // Anything over 32 bits gives the fallback; "FFFFFFFF" fits and comes back as -1.
        if (value > UINT32_MAX) return fallback;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::string HexToBinText(std::string_view text, int32_t fallback, int width) {
    // Hex text that cannot be read is converted as the fallback value; width -1 leaves the bits
    // unpadded, and "A" with width 8 gives "00001010".
    const std::string bits = ToBase(static_cast<uint32_t>(HexToInt(text, fallback)), 2);
    return width == -1 ? bits : PadLeft(bits, width, '0');
}

int32_t BinTextToInt(std::string_view text) {
    uint32_t value = 0;
    // Any character but "1" counts as 0, and past 32 characters the high bits shift out.
    for (char c : text) value = (value << 1) | (c == '1' ? 1u : 0u);
    return static_cast<int32_t>(value);
}

std::string BinToHexText(std::string_view text, int width) {
    const std::string hex = ToBase(static_cast<uint32_t>(BinTextToInt(text)), 16);
    return width == -1 ? hex : PadLeft(hex, width, '0');
}

int32_t HexPairValue(std::string_view text) {
    uint32_t sum = 0, place = 1;
    // Reads from the end backwards and stops at the first character that is not a hex digit, so
    // "Z1f" gives 0x1F, 31; from the ninth digit on, place has wrapped to 0 and the higher digits
    // add nothing.
    for (std::size_t i = text.size(); i > 0; --i) {
        const char c = cp1251::ToUpper(text[i - 1]);
        const int d = (c >= 'A' && c <= 'F') || IsDigitChar(c) ? HexDigitValue(c) : -1;
        if (d < 0) break;
        sum += static_cast<uint32_t>(d) * place;
        place *= 16;
    }
    return static_cast<int32_t>(sum);
}
