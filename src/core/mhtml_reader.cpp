/*
 * Reads a web archive into a flat list of decoded parts and finds parts by the references a page
 * uses. ReadArchive drives a Reader, which reads each entity's headers, splits a multipart body at
 * its boundary lines and recurses into every part, so nested parts land in one list in file order.
 * Leaf bodies have their transfer encoding undone as they are added, and Finish picks the root
 * from the outer start parameter. FindPart, TextCharset and MetaCharset then work on the finished
 * Archive.
 */
#include "mhtml_reader.h"

#include "Cp1251.h"
#include "mime_text.h"
#include "text_helpers.h"

using namespace cp1251_literals;

namespace mhtml {

namespace {

// A line of a multipart body that opens the next part or closes the last.
enum class Delimiter { kNone, kNext, kClose };

Delimiter DelimiterKind(std::string_view line, std::string_view boundary) {
    // The line must be "--" followed by the boundary exactly: with boundary "b", "--b" opens the
    // next part, "--b--" closes the last, and "--bx" is no delimiter because "x" is not padding.
    if (line.size() < boundary.size() + 2 || line.substr(0, 2) != "--" || line.substr(2, boundary.size()) != boundary)
        return Delimiter::kNone;
    std::string_view rest = line.substr(boundary.size() + 2);
    const bool close = rest.substr(0, 2) == "--";
    if (close) rest.remove_prefix(2);
    // Only blanks may follow ("transport padding").
    for (char c : rest)
        if (c != ' ' && c != '\t' && c != '\r') return Delimiter::kNone;
    return close ? Delimiter::kClose : Delimiter::kNext;
}

// The bodies of the parts of a multipart body, without the line break that
// belongs to the delimiter after each. False when no part closes.
bool SplitMultipart(std::string_view body, std::string_view boundary, std::vector<std::string_view>& parts,
                    std::string& reason) {
    std::size_t pos = 0;
    std::size_t partStart = std::string_view::npos;  // npos: still in the preamble
    while (pos < body.size()) {
        const std::size_t end = body.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? body.size() : end + 1;
        const Delimiter kind =
            DelimiterKind(body.substr(pos, next - pos - (end == std::string_view::npos ? 0 : 1)), boundary);
        if (kind != Delimiter::kNone) {
            // Lines before the first delimiter are preamble and lines after the closing one are
            // never read, so neither becomes a part.
            if (partStart != std::string_view::npos) {
                // The line break before a delimiter is the delimiter's.
                std::size_t partEnd = pos;
                // For "--b\r\nX\r\n--b--" the part is "X": before the closing line, one "\n" and
                // then one "\r" are stripped.
                if (partEnd > partStart && body[partEnd - 1] == '\n') --partEnd;
                if (partEnd > partStart && body[partEnd - 1] == '\r') --partEnd;
                parts.push_back(body.substr(partStart, partEnd - partStart));
            }
            if (kind == Delimiter::kClose) return true;
            partStart = next;
        }
        pos = next;
    }
    // With no delimiter line at all the body has no part; with one but no closing line it broke
    // off, and the result is false even though some parts were collected.
    reason = partStart == std::string_view::npos ? "в составном документе нет ни одной части"_cp
                                                 : "документ обрывается: нет закрывающей границы частей"_cp;
    return false;
}

bool DecodeBody(std::string_view encoding, std::string_view body, std::string& out, std::string& reason) {
    // Encoding names compare in lower case; an empty name, as when the part has no
    // Content-Transfer-Encoding header, leaves the body as it stands.
    const std::string name = cp1251::ToLower(encoding);
    if (name == "base64") {
        if (mime::DecodeBase64(body, out)) return true;
        reason = "неверные данные base64"_cp;
        return false;
    }
    if (name == "quoted-printable") {
        out = mime::DecodeQuotedPrintable(body);
        return true;
    }
    if (name.empty() || name == "7bit" || name == "8bit" || name == "binary") {
        out = body;
        return true;
    }
    reason = "неизвестная кодировка содержимого «"_cp + std::string(encoding.substr(0, 40)) + "»"_cp;
    return false;
}

std::string StripAngles(std::string_view id) {
    if (id.size() >= 2 && id.front() == '<' && id.back() == '>') id = id.substr(1, id.size() - 2);
    return std::string(id);
}

class Reader {
public:
    explicit Reader(Archive& archive) : archive_(archive) {}

    // One entity: headers, then a body that is a part or a multipart of parts.
    bool ReadEntity(std::string_view text, int depth, std::string& reason) {
        // Only the outermost entity must carry a Content-Type, and only it supplies the start
        // parameter; an inner part without a type is kept as text/plain by AddPart.
        const bool top = depth == 0;
        mime::Headers headers;
        std::size_t bodyStart = 0;
        if (!mime::ReadHeaders(text, headers, bodyStart, reason)) return false;
        const mime::ContentType type = mime::ParseContentType(mime::HeaderValue(headers, "Content-Type"));
        if (top && type.type.empty()) {
            reason = "нет заголовка Content-Type: это не веб-архив"_cp;
            return false;
        }
        const std::string_view body = text.substr(bodyStart);
        if (!type.IsMultipart()) return AddPart(headers, type, body, reason);
        // depth counts multipart levels from 0 at the top, so with kMaxNesting 8 a multipart met
        // at depth 8 is refused.
        if (depth >= kMaxNesting) {
            reason = "части вложены глубже допустимого"_cp;
            return false;
        }
        const std::string boundary = type.Parameter("boundary");
        if (boundary.empty()) {
            reason = "у составного документа не указана граница частей (boundary)"_cp;
            return false;
        }
        if (top) start_ = StripAngles(type.Parameter("start"));
        std::vector<std::string_view> bodies;
        if (!SplitMultipart(body, boundary, bodies, reason)) return false;
        for (std::string_view part : bodies)
            if (!ReadEntity(part, depth + 1, reason)) return false;
        return true;
    }

    bool Finish(std::string& reason) {
        if (archive_.parts.empty()) {
            reason = "в составном документе нет ни одной части"_cp;
            return false;
        }
        archive_.root = 0;
        // The loop has no break, so when several parts carry the start Content-ID the last of them
        // becomes root; with no start, or no match, root stays 0.
        for (std::size_t i = 0; !start_.empty() && i < archive_.parts.size(); ++i)
            if (archive_.parts[i].contentId == start_) archive_.root = i;
        return true;
    }

private:
    bool AddPart(const mime::Headers& headers, const mime::ContentType& type, std::string_view body,
                 std::string& reason) {
        Part part;
        part.type = type.type.empty() ? "text/plain" : type.type;
        part.charset = cp1251::ToLower(type.Parameter("charset"));
        part.location = mime::HeaderValue(headers, "Content-Location");
        part.contentId = StripAngles(mime::HeaderValue(headers, "Content-ID"));
        std::string why;
        if (!DecodeBody(mime::HeaderValue(headers, "Content-Transfer-Encoding"), body, part.body, why)) {
            // The failing part is numbered from 1 by how many parts were added before it, counted
            // across nested multiparts.
            reason = "часть "_cp + std::to_string(archive_.parts.size() + 1) + ": "_cp + why;
            return false;
        }
        archive_.parts.push_back(std::move(part));
        return true;
    }

    Archive& archive_;
    std::string start_;  // the Content-ID of the page, from the outer "start" parameter
};

// "%XX" undone, as a cid: URL writes the bytes of an ID.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a "%" followed by two hex digits is decoded; "%4" at the end or "%zz" is copied as
        // it is.
        if (text[i] == '%' && i + 2 < text.size() && IsHexChar(text[i + 1]) && IsHexChar(text[i + 2])) {
            out += static_cast<char>(HexToInt(text.substr(i + 1, 2), 0));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool ReadArchive(std::string_view bytes, Archive& archive, std::string& reason) {
    // The archive is cleared before reading and again on failure, so a false return leaves it
    // empty, with the reason from the first step that failed.
    archive = Archive();
    Reader reader(archive);
    if (reader.ReadEntity(bytes, 0, reason) && reader.Finish(reason)) return true;
    archive = Archive();
    return false;
}

const Part* FindPart(const Archive& archive, std::string_view reference) {
    if (reference.empty()) return nullptr;
    // The cid: prefix matches in any case; parts without a Content-ID never match, so an ID that
    // decodes to nothing finds no part.
    if (cp1251::ToLower(reference.substr(0, 4)) == "cid:") {
        const std::string id = PercentDecoded(reference.substr(4));
        for (const Part& part : archive.parts)
            if (!part.contentId.empty() && part.contentId == id) return &part;
        return nullptr;
    }
    // Locations compare byte for byte and the first part in file order wins; the pointer points
    // into archive.parts and holds only while that vector is unchanged.
    for (const Part& part : archive.parts)
        if (part.location == reference) return &part;
    return nullptr;
}

std::string MetaCharset(std::string_view html) {
    const std::string head = cp1251::ToLower(html.substr(0, 1024));
    for (std::size_t meta = head.find("<meta"); meta != std::string::npos; meta = head.find("<meta", meta + 5)) {
        const std::size_t close = head.find('>', meta);
        const std::string_view tag =
            std::string_view(head).substr(meta, close == std::string::npos ? std::string::npos : close - meta);
        std::size_t at = tag.find("charset");
        if (at == std::string_view::npos) continue;
        // Blanks, "=" and quotes after "charset" are skipped, and the value ends at a blank,
        // quote, ";", "/" or ">": content="text/html; charset=windows-1251" yields windows-1251,
        // charset="utf-8" yields utf-8. A tag with "charset" but no value goes on to the next
        // <meta>.
        at += 7;
        while (at < tag.size() && (tag[at] == ' ' || tag[at] == '=' || tag[at] == '"' || tag[at] == '\'')) ++at;
        std::size_t end = at;
        while (end < tag.size() && std::string_view(" \t\r\n\"';/>").find(tag[end]) == std::string_view::npos) ++end;
        if (end > at) return std::string(tag.substr(at, end - at));
    }
    return {};
}

std::string TextCharset(const Part& part) {
    // Only text/html parts are searched for a meta tag; other types go straight to the UTF-8 test.
    if (!part.charset.empty()) return part.charset;
    if (part.type == "text/html") {
        std::string meta = MetaCharset(part.body);
        if (!meta.empty()) return meta;
    }
    return cp1251::IsValidUtf8(part.body) ? "utf-8" : "windows-1251";
}

bool LooksLikeMessage(std::string_view bytes) {
    // Only the first line is looked at, and its text before the first colon must be a field name,
    // so "<title>a: b" fails and empty input has no colon.
    const std::size_t colon = bytes.substr(0, bytes.find('\n')).find(':');
    return colon != std::string_view::npos && mime::IsFieldName(bytes.substr(0, colon));
}

bool IsCp1251Name(std::string_view charset) {
    const std::string name = cp1251::ToLower(charset);
    return name == "windows-1251" || name == "cp1251" || name == "x-cp1251" || name == "cp-1251" ||
           name == "windows1251";
}

}  // namespace mhtml
