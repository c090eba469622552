#pragma once
// The pieces of MIME messages that web archives are made of: header blocks
// with folded lines, Content-Type values with their parameters, and the two
// transfer encodings. Bytes in, bytes out; reasons are CP1251.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mime {

struct Header {
    std::string name;   // as written
    std::string value;  // folded lines joined, blanks trimmed at both ends
};
using Headers = std::vector<Header>;

// Reads the header block at the start of `text`, up to the first empty line
// (lines end in CRLF or LF); `bodyStart` is where the body begins after it,
// or the end of `text` when no empty line follows. False, with a reason, for
// a line that is neither "Name: value" (IsFieldName) nor the continuation of one.
bool ReadHeaders(std::string_view text, Headers& headers, std::size_t& bodyStart, std::string& reason);

// A header's name as mail and web archives write them: ASCII letters,
// digits, "-", "_" and ".". (Markup such as "<title>a:" is no name.)
bool IsFieldName(std::string_view name);

// The value of the first header of that name (any case); "" when none.
std::string_view HeaderValue(const Headers& headers, std::string_view name);

// "type/subtype; name=value; name="quoted value"".
struct ContentType {
    std::string type;                                             // "text/html", lower case; "" when the value has none
    std::vector<std::pair<std::string, std::string>> parameters;  // names lower case, values unquoted

    // The value of a parameter (name in lower case); "" when there is none.
    std::string Parameter(std::string_view name) const;
    bool IsMultipart() const { return type.rfind("multipart/", 0) == 0; }
};
ContentType ParseContentType(std::string_view value);

// Base64 with line breaks and blanks anywhere. False for any other byte, for
// data after the padding, or for a lone sixth bit group at the end.
bool DecodeBase64(std::string_view text, std::string& out);
// Quoted-printable: "=XX" in either case, soft line breaks ("=" at a line's
// end, blanks allowed before the break) dropped; an "=" that starts neither
// is kept as it is, as mail readers do.
std::string DecodeQuotedPrintable(std::string_view text);

}  // namespace mime
