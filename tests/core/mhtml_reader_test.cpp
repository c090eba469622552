/*
 * Tests the MHTML archive reader and the MIME text helpers under it. ReadArchive takes a whole
 * file, follows its boundaries, including nested multiparts, decodes each leaf's transfer encoding
 * into a Part, and picks a root index. FindPart then looks parts up by Content-Location or by a
 * cid: address, and TextCharset picks the charset of a text part. Refusals are checked for three
 * things: a reason (compared after ToUtf8), a parts list emptied of what was there before, and
 * every truncation of a real file. Below that, DecodeBase64, DecodeQuotedPrintable, ReadHeaders
 * and ParseContentType are checked with small tables.
 */
#include "mhtml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "Cp1251.h"
#include "mime_text.h"

using namespace cp1251_literals;

namespace {

// A page saved with its picture, as a browser writes it: CRLF lines, the page
// quoted-printable in CP1251, the picture in base64 named by its address and
// by a Content-ID, a style sheet inside a nested multipart, and a "start"
// that names the page although it is not the first part.
std::string SavedPage() {
    // Beyond what the comment above lists, this also holds a tab-folded Content-Type header, an
    // encoded-word Subject, a preamble and an epilogue, and blanks after the "--inner" delimiter,
    // all of which the reader must pass over.
    return "From: <Saved by a browser>\r\n"
           "Subject: =?windows-1251?Q?test?=\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/related;\r\n"
           "\ttype=\"text/html\";\r\n"
           "\tboundary=\"----=_NextPart_01\"; start=\"<page@here>\"\r\n"
           "\r\n"
           "This is a multi-part message in MIME format.\r\n"
           "\r\n"
           "------=_NextPart_01\r\n"
           "Content-Type: image/png\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Location: http://site.test/img/a%20b.png\r\n"
           "Content-ID: <pic@here>\r\n"
           "\r\n"
           "iVBORw0K\r\n"
           "Ggo=\r\n"
           "\r\n"
           "------=_NextPart_01\r\n"
           "Content-Type: text/html; charset=\"windows-1251\"\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "Content-Location: http://site.test/index.html\r\n"
           "Content-ID: <page@here>\r\n"
           "\r\n"
           "<html><body><p>=C8=ED=F1=F2=F0=F3=EA=F6=E8=FF long line =\r\n"
           "goes on</p><img src=3D\"img/a%20b.png\"></body></html>\r\n"
           "------=_NextPart_01\r\n"
           "Content-Type: multipart/alternative; boundary=inner\r\n"
           "\r\n"
           "--inner  \r\n"
           "Content-Type: text/css\r\n"
           "Content-Location: style.css\r\n"
           "\r\n"
           "p { color: red }\r\n"
           "--inner--\r\n"
           "\r\n"
           "------=_NextPart_01--\r\n"
           "epilogue\r\n";
}

TEST(MhtmlReader, ReadsASavedPage) {
    mhtml::Archive archive;
    std::string reason;
    // ReadArchive reports failure by returning false and filling the reason, which is printed if
    // the assertion fails.
    ASSERT_TRUE(mhtml::ReadArchive(SavedPage(), archive, reason)) << reason;
    // Three parts, not four: the nested multipart/alternative adds only its text/css leaf, so
    // parts holds leaves in file order.
    ASSERT_EQ(archive.parts.size(), 3u);
    // The root is 1 because "start" names "<page@here>", the Content-ID of the second part, once
    // the angle brackets are dropped on both sides.
    EXPECT_EQ(archive.root, 1u) << "the part \"start\" names";

    const mhtml::Part& picture = archive.parts[0];
    EXPECT_EQ(picture.type, "image/png");
    // The two base64 lines join into one stream: 8 characters give 6 bytes and "Ggo=" gives 2, so
    // the body is 8 bytes.
    EXPECT_EQ(picture.body, std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(picture.contentId, "pic@here");

    const mhtml::Part& page = archive.parts[1];
    EXPECT_EQ(page.type, "text/html");
    // The charset parameter comes back without its quotes.
    EXPECT_EQ(page.charset, "windows-1251");
    // The _cp literal is the CP1251 bytes of the UTF-8 source, so this checks that the body keeps
    // the decoded bytes unconverted, with "=3D" decoded to "=".
    EXPECT_EQ(page.body, "<html><body><p>Инструкция long line goes on</p><img src=\"img/a%20b.png\"></body></html>"_cp)
        << "soft break dropped, the line break before the delimiter is the delimiter's";
    EXPECT_EQ(mhtml::TextCharset(page), "windows-1251");

    EXPECT_EQ(archive.parts[2].type, "text/css");
    // No trailing CRLF, since the line break before "--inner--" belongs to that delimiter.
    EXPECT_EQ(archive.parts[2].body, "p { color: red }");

    // An exact Content-Location match, with its %20 compared as written.
    EXPECT_EQ(mhtml::FindPart(archive, "http://site.test/img/a%20b.png"), &picture);
    // The cid: scheme matches in any case, and "%40" is decoded to "@" before the comparison with
    // the stored Content-ID.
    EXPECT_EQ(mhtml::FindPart(archive, "CID:pic%40here"), &picture) << "cid: in any case, %XX undone";
    EXPECT_EQ(mhtml::FindPart(archive, "cid:page@here"), &page);
    // A relative Content-Location is found by the same text it was stored with.
    EXPECT_EQ(mhtml::FindPart(archive, "style.css"), &archive.parts[2]);
    EXPECT_EQ(mhtml::FindPart(archive, "cid:nothing"), nullptr);
    // A prefix of a stored location matches nothing.
    EXPECT_EQ(mhtml::FindPart(archive, "http://site.test/"), nullptr);
    EXPECT_EQ(mhtml::FindPart(archive, ""), nullptr);
}

// Bare LF line ends, a boundary with no quotes and a media type in mixed case must all be read.
TEST(MhtmlReader, LineFeedsAloneAndAnUnquotedBoundary) {
    const std::string file =
        "Content-Type: Multipart/Related; boundary=b1\n"
        "\n"
        "--b1\n"
        "Content-Type: text/html\n"
        "Content-Location: file:///x.html\n"
        "\n"
        "<p>one</p>\n"
        "--b1x is no delimiter\n"
        "--b1\n"
        "\n"
        "bare\n"
        "--b1--";
    mhtml::Archive archive;
    std::string reason;
    ASSERT_TRUE(mhtml::ReadArchive(file, archive, reason)) << reason;
    ASSERT_EQ(archive.parts.size(), 2u);
    EXPECT_EQ(archive.root, 0u) << "the first part without a \"start\"";
    // "--b1x" does not count as a delimiter because the boundary runs on into other characters, so
    // that line stays in the body; the "\n" before the real "--b1" is dropped as part of the
    // delimiter.
    EXPECT_EQ(archive.parts[0].body, "<p>one</p>\n--b1x is no delimiter");
    // A part with no headers takes the default type text/plain.
    EXPECT_EQ(archive.parts[1].type, "text/plain") << "a part without headers";
    // "--b1--" closes the archive even without a line end after it.
    EXPECT_EQ(archive.parts[1].body, "bare");
}

TEST(MhtmlReader, MalformedArchivesAreRefusedWithAReason) {
    const std::string head = "Content-Type: multipart/related; boundary=b\r\n\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // a piece of the reason, UTF-8
    };
    // The part numbers in the reasons count from 1. A header line without its line end ("type cut
    // short") does not count as a Content-Type. A first line that starts with blanks, or whose
    // name is not ASCII, is refused as a header line.
    const Case cases[] = {
        {"empty", "", "нет заголовка Content-Type"},
        {"plain html", "<html><body>no headers</body></html>", "строка заголовка"},
        {"no type", "Subject: x\r\n\r\nbody", "нет заголовка Content-Type"},
        {"type cut short", "Content-Type: multi", "нет заголовка Content-Type"},
        {"no boundary", "Content-Type: multipart/related\r\n\r\n--b\r\n\r\nx\r\n--b--", "boundary"},
        {"no parts", head + "preamble only\r\n", "нет ни одной части"},
        {"only a closing line", head + "--b--\r\n", "нет ни одной части"},
        {"truncated", head + "--b\r\nContent-Type: text/html\r\n\r\n<p>cut", "нет закрывающей границы"},
        {"bad base64", head + "--b\r\nContent-Transfer-Encoding: base64\r\n\r\nQU*J\r\n--b--",
         "часть 1: неверные данные base64"},
        {"unknown encoding", head + "--b\r\n\r\nx\r\n--b\r\nContent-Transfer-Encoding: x-uue\r\n\r\nx\r\n--b--",
         "часть 2: неизвестная кодировка содержимого «x-uue»"},
        {"bad part header", head + "--b\r\nno colon here\r\n\r\nx\r\n--b--", "строка заголовка"},
        {"a folded first line", "  x\r\nContent-Type: text/html\r\n\r\n<p>", "строка заголовка"},
        {"a name not in ASCII", "Имя: x\r\nContent-Type: text/html\r\n\r\n<p>", "строка заголовка"},
    };
    for (const Case& c : cases) {
        mhtml::Archive archive;
        // The archive is pre-filled with one part so that the empty() check below shows a refused
        // read clears the output.
        archive.parts.emplace_back();
        std::string reason;
        EXPECT_FALSE(mhtml::ReadArchive(c.bytes, archive, reason)) << c.what;
        // The reason is CP1251 text, so it is converted to UTF-8 before a piece of it is looked
        // for.
        EXPECT_NE(cp1251::ToUtf8(reason).find(c.reason), std::string::npos) << c.what << ": " << cp1251::ToUtf8(reason);
        EXPECT_TRUE(archive.parts.empty()) << c.what << ": nothing half-read is left";
    }
}

TEST(MhtmlReader, NestingHasALimit) {
    // Builds `levels` multipart/mixed wrappers around one HTML leaf, each with its own boundary.
    // For levels 2, the leaf is wrapped with b2 first and then with b1, so b1 is outermost.
    auto nested = [](int levels) {
        std::string inner = "Content-Type: text/html\r\n\r\n<p>deep</p>";
        for (int i = levels; i > 0; --i) {
            const std::string b = "b" + std::to_string(i);
            inner = "Content-Type: multipart/mixed; boundary=" + b + "\r\n\r\n--" + b + "\r\n" + inner + "\r\n--" + b +
                    "--";
        }
        return inner;
    };
    mhtml::Archive archive;
    std::string reason;
    // Exactly kMaxNesting multipart levels, the top one included, are read, and the leaf comes out
    // alone.
    ASSERT_TRUE(mhtml::ReadArchive(nested(mhtml::kMaxNesting), archive, reason)) << cp1251::ToUtf8(reason);
    ASSERT_EQ(archive.parts.size(), 1u);
    EXPECT_EQ(archive.parts[0].body, "<p>deep</p>");
    // One level more is refused, with a reason about nesting.
    EXPECT_FALSE(mhtml::ReadArchive(nested(mhtml::kMaxNesting + 1), archive, reason));
    EXPECT_NE(cp1251::ToUtf8(reason).find("вложены"), std::string::npos);
}

TEST(MhtmlReader, EveryCutBeforeTheClosingLineIsRefused) {
    const std::string file = SavedPage();
    const std::size_t closing = file.find("------=_NextPart_01--");
    // The closing line is 21 characters long, so the longest cut, closing + 19, ends just after
    // the boundary text with its final "--" still missing; every shorter cut must be refused too.
    for (std::size_t size = 0; size < closing + 20; ++size) {
        mhtml::Archive archive;
        std::string reason;
        EXPECT_FALSE(mhtml::ReadArchive(file.substr(0, size), archive, reason)) << size;
        EXPECT_FALSE(reason.empty()) << size;
    }
}

TEST(MhtmlReader, SinglePartMessageIsOnePage) {
    mhtml::Archive archive;
    std::string reason;
    // A message that is not multipart is read as a single part.
    ASSERT_TRUE(
        mhtml::ReadArchive("Content-Type: text/html; charset=UTF-8\r\n"
                           "Content-Transfer-Encoding: base64\r\n\r\nPHA+0Lo8L3A+\r\n",
                           archive, reason));
    ASSERT_EQ(archive.parts.size(), 1u);
    // The declared charset is stored lowercased ("UTF-8" becomes "utf-8").
    EXPECT_EQ(archive.parts[0].charset, "utf-8");
    // The base64 decodes to UTF-8 bytes, which match this literal because it has no _cp.
    EXPECT_EQ(archive.parts[0].body, "<p>к</p>");
}

TEST(MhtmlReader, WhatLooksLikeAMessage) {
    EXPECT_TRUE(mhtml::LooksLikeMessage(SavedPage()));
    EXPECT_TRUE(mhtml::LooksLikeMessage("Content-Type: text/html"));
    // Only the first line is judged: it must start with a non-empty ASCII name followed by a
    // colon, so a colon later in the line does not count, and neither does a valid header on the
    // second line.
    for (const char* other : {"", "<html><head><title>a:b</title>", ": no name", "no colon\nName: later", "Имя: x"})
        EXPECT_FALSE(mhtml::LooksLikeMessage(other)) << other;
}

TEST(MimeText, Base64) {
    struct Case {
        std::string text;
        bool ok;
        std::string bytes;
    };
    // Line breaks, blanks and tabs are skipped anywhere. Missing padding is accepted when at least
    // two characters are left: "QUJ" is 18 bits and gives 2 bytes. "Q" is only 6 bits and is
    // refused. Padding after a full quantum, data after padding and "-" are all refused. For
    // "/+/+", the values 63 and 62 give the bits 111111 111110 111111 111110, which are the bytes
    // FF EF FE.
    const Case cases[] = {
        {"", true, ""},
        {"QQ==", true, "A"},
        {"QUI=", true, "AB"},
        {"QUJD", true, "ABC"},
        {"QU\r\nJD Q\tQ==\r\n", true, "ABCA"},
        {"QUJDQQ", true, "ABCA"},  // padding left out
        {"QUJ", true, "AB"},
        {"Q", false, ""},      // half a byte
        {"QQ=", false, ""},    // padding short of the quantum
        {"QQ===", false, ""},  // and past it
        {"QUJD=", false, ""},
        {"QQ==QQ==", false, ""},  // data after the padding
        {"QU-J", false, ""},
        {"/+/+", true, "\xff\xef\xfe"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The output is compared only when decoding succeeds.
        EXPECT_EQ(mime::DecodeBase64(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.bytes) << c.text;
        }
    }
}

TEST(MimeText, QuotedPrintable) {
    // Hex escapes decode in either case. A soft break may have blanks before its LF. Hard CRLF
    // breaks stay. A malformed escape such as "=G1", or the incomplete "=4", is kept literally,
    // while a lone "=" at the very end is dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"a=3Db=3db", "a=b=b"},
        {"soft=\r\nbreak", "softbreak"},
        {"soft= \t\nbreak", "softbreak"},
        {"hard\r\nbreak", "hard\r\nbreak"},
        {"=E0=e0", "\xe0\xe0"},
        {"stray = and =G1 and =", "stray = and =G1 and "},
        {"=4", "=4"},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(mime::DecodeQuotedPrintable(text), bytes) << text;
}

TEST(MimeText, HeadersAndContentType) {
    mime::Headers headers;
    std::size_t body = 0;
    std::string reason;
    const std::string text =
        "content-TYPE: text/html;\r\n charset=\"koi8-r\" ;\r\n  name=\"a \\\"b\\\";c\"\r\nX: y\r\n\r\nbody";
    ASSERT_TRUE(mime::ReadHeaders(text, headers, body, reason));
    // The body offset points just past the blank line that ends the headers.
    EXPECT_EQ(text.substr(body), "body");
    const mime::ContentType type = mime::ParseContentType(mime::HeaderValue(headers, "Content-Type"));
    EXPECT_EQ(type.type, "text/html");
    EXPECT_EQ(type.Parameter("charset"), "koi8-r");
    EXPECT_EQ(type.Parameter("name"), "a \"b\";c");
    EXPECT_EQ(mime::HeaderValue(headers, "x"), "y");
    EXPECT_EQ(mime::HeaderValue(headers, "absent"), "");
    // A value with no "/" gives an empty type.
    EXPECT_EQ(mime::ParseContentType("garbage").type, "");
    // A parameter without "=" is skipped, and the parameters after it are still read.
    EXPECT_EQ(mime::ParseContentType("text/html; flag; a=1").Parameter("a"), "1");
}

TEST(MhtmlReader, TheCharsetOfAText) {
    struct Case {
        const char* type;
        const char* charset;
        std::string body;
        const char* expected;
    };
    // A declared charset wins over a meta tag. A meta tag is found in either form and in any case,
    // and its value is lowercased. With neither, the UTF-8 words give "utf-8" and the same words
    // as CP1251 bytes give "windows-1251". A meta tag inside a CSS comment is not looked at.
    const Case cases[] = {
        {"text/html", "koi8-r", "<meta charset=utf-8>", "koi8-r"},
        {"text/html", "", "<head><META http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">",
         "windows-1251"},
        {"text/html", "", "<meta charset='UTF-8'/>", "utf-8"},
        {"text/html", "", "<p>Инструкция</p>", "utf-8"},
        {"text/html", "", "<p>Инструкция</p>"_cp, "windows-1251"},
        {"text/css", "", "/* <meta charset=koi8-r> */ p{}", "utf-8"},
    };
    for (const Case& c : cases) {
        mhtml::Part part;
        part.type = c.type;
        part.charset = c.charset;
        part.body = c.body;
        EXPECT_EQ(mhtml::TextCharset(part), c.expected) << c.body;
    }
    // Several spellings and cases of the CP1251 name are accepted, but an empty name is not.
    for (const char* name : {"windows-1251", "CP1251", "x-cp1251"}) EXPECT_TRUE(mhtml::IsCp1251Name(name)) << name;
    for (const char* name : {"koi8-r", "utf-8", ""}) EXPECT_FALSE(mhtml::IsCp1251Name(name)) << name;
}

}  // namespace
