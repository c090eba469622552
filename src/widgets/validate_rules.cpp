/*
 * Decides, one character at a time, whether a keystroke may enter an edit box under a validation
 * type, and turns pasted numbers into text. FProcessKey is the entry point: control characters
 * always pass, and the other types go to helpers. These helpers read the current text and
 * selection from EditState, and a refused character is set to 0. The range and mantissa checks
 * read numbers through LeadingNumber, which also serves paste. SetValidateType resets the range
 * and mantissa, so those are set after it.
 */
#include "validate_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Cp1251.h"
#include "text_helpers.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 32;
}
bool StartsWithMinus(std::string_view text) {
    return !text.empty() && text.front() == '-';
}
bool IsFloatType(TValidateType type) {
    return type == vtFloat || type == vtFloatPs;
}

// Nothing may be typed before a leading minus sign.
bool DigitBeforeMinus(const EditState& edit) {
    // Example: text "-5" with the caret at 0 and no selection refuses a digit, which would land
    // before the minus.
    return edit.selStart == 0 && edit.selLength == 0 && StartsWithMinus(TrimText(edit.text));
}

// A minus may go only at the start, and only if it replaces a selection or the text has no leading
// minus yet.
bool MinusAllowed(const EditState& edit) {
    if (edit.selStart != 0) return false;
    return edit.selLength != 0 || !StartsWithMinus(edit.text);
}

// A negative start or length counts as 0, and a start past the end gives an empty view.
std::string_view Selected(const EditState& edit) {
    const std::size_t start =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(edit.selStart, 0)), edit.text.size());
    return edit.text.substr(start, static_cast<std::size_t>(std::max(edit.selLength, 0)));
}

// A point is allowed when the text has none, or when the selection it replaces holds the existing
// one.
bool PointAllowed(const EditState& edit) {
    if (edit.selLength > 0 && Selected(edit).find('.') != std::string_view::npos) return true;
    return edit.text.find('.') == std::string_view::npos;
}

// The caret behind a point that already has Mantissa digits after it.
bool ProcessMantissa(const ValidateSettings& settings, const EditState& edit) {
    // Example: Mantissa 2 and text "3.14" put the point at 1 with two digits after it, so a digit
    // is refused with the caret at 2 or later. One at the start is still taken.
    const std::size_t point = edit.text.find('.');
    if (point == std::string_view::npos) return true;
    const std::size_t p = point + 1;
    const bool full = edit.text.size() - p >= static_cast<std::size_t>(std::max(settings.Mantissa, 0));
    return !(full && edit.selStart >= static_cast<int>(p));
}

// The number the text would hold with the typed character in place of the
// selection.
bool ProcessRangeMode(const ValidateSettings& settings, const EditState& edit, char ch) {
    // Builds the text as it would be, with the character in place of the selection. Example: "12"
    // with the caret at 2 and a maximum of 100 becomes "125", which is refused. Only digits are
    // range-checked here, since a minus or point never reaches this call.
    if (!settings.RangeMode || !IsNumericType(settings.ValidateType)) return true;
    const std::size_t start =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(edit.selStart, 0)), edit.text.size());
    std::string candidate(edit.text.substr(0, start));
    candidate += ch;
    candidate += edit.text.substr(std::min(edit.text.size(), start + Selected(edit).size()));
    const double value = LeadingNumber(candidate);
    return value <= settings.MaxValue && value >= settings.MinValue;
}

bool FProcessKeyInteger(const ValidateSettings& s, const EditState& e, char ch) {
    if (IsDigit(ch)) return !DigitBeforeMinus(e) && ProcessRangeMode(s, e, ch);
    if (ch == '-') return MinusAllowed(e);
    return false;
}

bool FProcessKeyIntegerPs(const ValidateSettings& s, const EditState& e, char ch) {
    return IsDigit(ch) && ProcessRangeMode(s, e, ch);
}

bool FProcessKeyFloat(const ValidateSettings& s, const EditState& e, char ch) {
    if (IsDigit(ch)) return !DigitBeforeMinus(e) && ProcessMantissa(s, e) && ProcessRangeMode(s, e, ch);
    if (ch == '-') return MinusAllowed(e);
    if (ch == '.') return PointAllowed(e);
    return false;
}

bool FProcessKeyFloatPs(const ValidateSettings& s, const EditState& e, char ch) {
    if (IsDigit(ch)) return ProcessMantissa(s, e) && ProcessRangeMode(s, e, ch);
    if (ch == '.') return PointAllowed(e);
    return false;
}

bool FProcessKeyHex(char ch) {
    return IsHexChar(ch);
}

// Three characters with '-' in the middle form an inclusive byte range, compared unsigned. Any
// other character, including a '-' not between two, stands for itself. Example: "0-9A-F_" accepts
// digits, A to F and the underscore.
bool FProcessKeyCustom(std::string_view allowed, char ch) {
    const auto code = static_cast<unsigned char>(ch);
    for (std::size_t i = 0; i < allowed.size();) {
        if (i + 2 < allowed.size() && allowed[i + 1] == '-') {
            if (code >= static_cast<unsigned char>(allowed[i]) && code <= static_cast<unsigned char>(allowed[i + 2]))
                return true;
            i += 3;
        } else {
            if (ch == allowed[i]) return true;
            ++i;
        }
    }
    return false;
}

}  // namespace

bool IsNumericType(TValidateType type) {
    return type == vtInteger || type == vtIntegerPs || type == vtFloat || type == vtFloatPs;
}

// Turns the range check off with bounds 0 to 1, gives float types two decimals and others none,
// and drops the custom set unless the type is custom.
void SetValidateType(ValidateSettings& settings, TValidateType type) {
    settings.ValidateType = type;
    settings.RangeMode = false;
    settings.MaxValue = 1;
    settings.MinValue = 0;
    settings.Mantissa = IsFloatType(type) ? 2 : 0;
    if (type != vtCustom) settings.ValidateString.clear();
}

void SetValidateString(ValidateSettings& settings, std::string_view validateString) {
    settings.ValidateString = std::string(validateString);
    // An empty string clears the set but keeps the type.
    if (!validateString.empty()) settings.ValidateType = vtCustom;
}

bool FProcessKey(const ValidateSettings& settings, const EditState& edit, char& ch) {
    if (IsControl(ch)) return true;
    bool pass = true;
    switch (settings.ValidateType) {
        case vtNone:
            break;
        case vtCustom:
            pass = FProcessKeyCustom(settings.ValidateString, ch);
            break;
        case vtInteger:
            pass = FProcessKeyInteger(settings, edit, ch);
            break;
        case vtIntegerPs:
            pass = FProcessKeyIntegerPs(settings, edit, ch);
            break;
        case vtFloat:
            pass = FProcessKeyFloat(settings, edit, ch);
            break;
        case vtFloatPs:
            pass = FProcessKeyFloatPs(settings, edit, ch);
            break;
        case vtHex:
            pass = FProcessKeyHex(ch);
            break;
        case vtHexUp:
            // The case-converted character is what passes back through ch, so the box receives it
            // in that case.
            ch = cp1251::ToUpper(ch);
            pass = FProcessKeyHex(ch);
            break;
        case vtHexLo:
            ch = cp1251::ToLower(ch);
            pass = FProcessKeyHex(ch);
            break;
        case vtOnlyDigits:
            pass = IsDigit(ch);
            break;
    }
    if (!pass) ch = 0;
    return pass;
}

// Reads the leading number after whitespace and one optional sign: digits, an optional fraction,
// and an exponent only if digits follow it. The rest of the text is ignored, and text with no
// digits gives 0. The sign is handled here and parsing starts after it. Example: "  -12.5e1x"
// gives -125.
double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (digits == 0) return 0;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        } else {
            // A bare "e" or "e+" is not part of the number, so parsing stops before it and "7e"
            // reads as 7.
            negativeExponent = false;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

std::string FilterPasteText(const ValidateSettings& settings, std::string_view pasted) {
    // Numeric text passes unchanged for PastedNumberText to handle. Other text keeps only the
    // characters each pass the key rule against an empty edit state.
    if (IsNumericType(settings.ValidateType)) return std::string(pasted);
    std::string kept;
    for (char c : pasted) {
        // A line break or tab from another program has no place in a filtered box.
        if (IsControl(c)) continue;
        if (FProcessKey(settings, EditState{}, c)) kept += c;
    }
    return kept;
}

std::optional<std::string> PastedNumberText(const ValidateSettings& settings, std::string_view text) {
    // Refuses an infinite value, and one outside the range when the range check is on. It writes
    // the number with Mantissa decimals for float types and none otherwise. Example: "3.14159abc"
    // with Mantissa 2 gives "3.14", and an integer type turns 3.7 into "4".
    const double value = LeadingNumber(text);
    if (!std::isfinite(value)) return std::nullopt;
    if (settings.RangeMode && (value > settings.MaxValue || value < settings.MinValue)) return std::nullopt;
    const int decimals = IsFloatType(settings.ValidateType) ? std::clamp(settings.Mantissa, 0, 100) : 0;
    // Room for the largest double written in fixed notation with up to 100 decimals, the limit the
    // clamp above sets.
    char buffer[std::numeric_limits<double>::max_exponent10 + 110];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return std::nullopt;
    return std::string(buffer, end);
}
