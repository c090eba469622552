#pragma once
// A reader of single-file web archives (MHTML): a MIME message whose
// multipart/related body holds a page and the pictures and style sheets it
// refers to, each part named by its Content-Location or Content-ID. Parts
// of nested multiparts are read into the one list. What is not such a
// message, or breaks off, is refused with a reason (CP1251).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mhtml {

struct Part {
    std::string type;       // "text/html", lower case; "text/plain" when the part names none
    std::string charset;    // the Content-Type's charset, lower case; "" when none is given
    std::string location;   // Content-Location as written
    std::string contentId;  // Content-ID without its angle brackets
    std::string body;       // the content, transfer encoding undone
};

struct Archive {
    std::vector<Part> parts;  // in the order of the file
    std::size_t root = 0;     // the page to show: the part "start" names, else the first
};

// Parts nested deeper than this are refused: no archive needs more, and the
// reader's stack stays small.
inline constexpr int kMaxNesting = 8;

bool ReadArchive(std::string_view bytes, Archive& archive, std::string& reason);

// The part a reference names: "cid:ID" (any case, %XX undone) by its
// Content-ID, anything else by a Content-Location written exactly so. Null
// when there is none.
const Part* FindPart(const Archive& archive, std::string_view reference);

// The charset a part's text is in, lower case: its Content-Type's; for an
// HTML part without one, a <meta> charset near its start; else "utf-8" when
// the bytes are UTF-8, else "windows-1251".
std::string TextCharset(const Part& part);

// The charset a <meta> tag in the first kilobyte of `html` declares (either
// form: charset="…" or content="text/html; charset=…"), lower case; "" when none.
std::string MetaCharset(std::string_view html);

// True when the bytes begin with a header line ("Name: value"), as every
// MIME message does; a page saved plainly does not.
bool LooksLikeMessage(std::string_view bytes);

// True for the names CP1251 goes by.
bool IsCp1251Name(std::string_view charset);

}  // namespace mhtml
