/*
 * Parses the MIME pieces of a message: a header block ended by an empty line, Content-Type values
 * with their parameters, and base64 and quoted-printable bodies. ReadHeaders splits lines with
 * LineAt and joins folded ones, HeaderValue looks a header up, and ParseContentType reads each
 * parameter through ReadParameterValue. The two decoders stand alone and take a body already cut
 * out of the message.
 */
#include "mime_text.h"

#include <array>

#include "Cp1251.h"
#include "text_helpers.h"

using namespace cp1251_literals;

namespace mime {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    // Unlike IsBlank this also drops CR and LF, so a header value keeps no line ends.
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// The line at `pos` without its end; `next` is where the following line starts.
std::string_view LineAt(std::string_view text, std::size_t pos, std::size_t& next) {
    const std::size_t end = text.find('\n', pos);
    next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// One parameter value at `pos` (after the "="): a quoted string with "\"
// escapes, or a token up to ";".
std::string ReadParameterValue(std::string_view text, std::size_t& pos) {
    std::string value;
    if (pos < text.size() && text[pos] == '"') {
        for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
            // A backslash takes the next character literally, so "a\"b" gives a"b; a backslash as
            // the very last character is kept.
            if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
            value += text[pos];
        }
        if (pos < text.size()) ++pos;  // the closing quote
        while (pos < text.size() && text[pos] != ';') ++pos;
        // Anything between the closing quote and the next ";" has been dropped, and pos rests on
        // that ";" or at the end, where ParseContentType expects it.
        return value;
    }
    const std::size_t end = text.find(';', pos);
    value = TrimBlanks(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    pos = end == std::string_view::npos ? text.size() : end;
    return value;
}

constexpr int kNotBase64 = -1;
constexpr int kSkipped = -2;

constexpr std::array<int, 256> Base64Values() {
    std::array<int, 256> values{};
    for (int& v : values) v = kNotBase64;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    // Blanks and line breaks are marked to be skipped; every other byte outside the alphabet, "="
    // included, is kNotBase64, so DecodeBase64 must test for "=" before it consults the table.
    for (char c : {' ', '\t', '\r', '\n'}) values[static_cast<unsigned char>(c)] = kSkipped;
    return values;
}

}  // namespace

bool ReadHeaders(std::string_view text, Headers& headers, std::size_t& bodyStart, std::string& reason) {
    headers.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = 0;
        const std::string_view line = LineAt(text, pos, next);
        if (line.empty()) {
            bodyStart = next;
            return true;
        }
        // A line opening with a blank continues the header before it; as the very first line it
        // has nothing to join and fails the field-name test below.
        if (IsBlank(line.front()) && !headers.empty()) {
            // A folded line goes on with the header before it.
            std::string& value = headers.back().value;
            const std::string_view more = TrimBlanks(line);
            // Folded pieces join with one space, and none is added while either side is empty.
            if (!value.empty() && !more.empty()) value += ' ';
            value += more;
        } else {
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos || !IsFieldName(line.substr(0, colon))) {
                reason = "строка заголовка без имени и двоеточия: "_cp + std::string(line.substr(0, 60));
                return false;
            }
            headers.push_back({std::string(line.substr(0, colon)), std::string(TrimBlanks(line.substr(colon + 1)))});
        }
        pos = next;
    }
    // Text without an empty line is all headers with an empty body; empty text gives no headers
    // and true.
    bodyStart = text.size();
    return true;
}

bool IsFieldName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !IsDigitChar(c) && c != '-' && c != '_' && c != '.')
            return false;
    return true;
}

std::string_view HeaderValue(const Headers& headers, std::string_view name) {
    const std::string wanted = cp1251::ToLower(name);
    // Each header name is lowered on every call; the returned view points into `headers` and lives
    // only as long as it does.
    for (const Header& header : headers)
        if (cp1251::ToLower(header.name) == wanted) return header.value;
    return {};
}

std::string ContentType::Parameter(std::string_view name) const {
    // Names compare exactly, so the caller passes lower case; for a repeated parameter the first
    // one wins.
    for (const auto& [key, value] : parameters)
        if (key == name) return value;
    return {};
}

// For "multipart/related; boundary="a b"; start=<p1>" this gives the type multipart/related and
// the parameters boundary "a b" and start "<p1>"; a type without "/" is cleared.
ContentType ParseContentType(std::string_view value) {
    ContentType result;
    std::size_t pos = value.find(';');
    result.type = cp1251::ToLower(TrimBlanks(value.substr(0, pos)));
    if (result.type.find('/') == std::string::npos) result.type.clear();
    while (pos != std::string_view::npos && pos < value.size()) {
        ++pos;  // past ";"
        const std::size_t equals = value.find('=', pos);
        const std::size_t semicolon = value.find(';', pos);
        // A ";" before the next "=" means a parameter without a value; pos jumps to that ";", or
        // to npos, which ends the loop.
        if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
            pos = semicolon;  // a parameter without a value is passed over
            continue;
        }
        std::string name = cp1251::ToLower(TrimBlanks(value.substr(pos, equals - pos)));
        pos = equals + 1;
        while (pos < value.size() && IsBlank(value[pos])) ++pos;
        std::string parameter = ReadParameterValue(value, pos);
        if (!name.empty()) result.parameters.emplace_back(std::move(name), std::move(parameter));
    }
    return result;
}

bool DecodeBase64(std::string_view text, std::string& out) {
    static constexpr std::array<int, 256> kValues = Base64Values();
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int groups = 0;   // six-bit groups held in `bits`
    int padding = 0;  // "=" seen
    for (char c : text) {
        const int v = kValues[static_cast<unsigned char>(c)];
        if (v == kSkipped) continue;
        // "QQ==" and "QUI=" pass; "Q===" fails at its first "=" because only one group is held.
        if (c == '=') {
            // Padding stands only for the groups a last quantum lacks.
            if (groups < 2 || groups + padding >= 4) return false;
            ++padding;
            continue;
        }
        if (v == kNotBase64 || padding > 0) return false;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++groups == 4) {
            out += static_cast<char>((bits >> 16) & 0xFF);
            out += static_cast<char>((bits >> 8) & 0xFF);
            out += static_cast<char>(bits & 0xFF);
            bits = 0;
            groups = 0;
        }
    }
    // Padding must complete the quantum exactly; without any padding a tail of two or three groups
    // is still taken.
    if (padding > 0 && groups + padding != 4) return false;
    if (groups == 1) return false;
    // "QQ==" leaves bits 1040 in two groups and 1040 >> 4 is 65, one byte "A"; three groups hold
    // 18 bits whose top 16 make two bytes.
    if (groups == 2) out += static_cast<char>((bits >> 4) & 0xFF);
    if (groups == 3) {
        out += static_cast<char>((bits >> 10) & 0xFF);
        out += static_cast<char>((bits >> 2) & 0xFF);
    }
    return true;
}

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=') {
            out += c;
            continue;
        }
        if (i + 2 < text.size() && IsHexChar(text[i + 1]) && IsHexChar(text[i + 2])) {
            out += static_cast<char>(HexToInt(text.substr(i + 1, 2), 0));
            i += 2;
            continue;
        }
        // A soft line break: "=", maybe blanks, then the line's end.
        std::size_t j = i + 1;
        while (j < text.size() && IsBlank(text[j])) ++j;
        if (j < text.size() && text[j] == '\r') ++j;
        if (j < text.size() && text[j] == '\n') {
            i = j;
            continue;
        }
        // Reaching the end after "=" and any blanks, as in "abc=  ", drops them too; otherwise the
        // "=" is kept and the characters after it are read normally.
        if (j == text.size()) break;  // "=" closing the text is a soft break as well
        out += c;
    }
    return out;
}

}  // namespace mime
