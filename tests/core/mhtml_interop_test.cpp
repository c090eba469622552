// The MHTML reader on archives another writer made: Python's email package,
// run at test time (tests/core/write_mhtml.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Cp1251.h"
#include "mhtml_reader.h"
#include "temp_dir.h"

using namespace cp1251_literals;

namespace {

TEST(MhtmlInterop, ReadsWhatPythonsEmailPackageWrites) {
    if (std::string(VESTORIN_PYTHON).empty()) GTEST_SKIP() << "no python3";
    std::string everyByte;
    for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
    std::string longLine = "<p>";
    for (int i = 0; i < 10; ++i) longLine += "Длинная строка "_cp;
    longLine += "</p>";

    for (const char* endings : {"crlf", "lf"}) {
        SCOPED_TRACE(endings);
        TempDir dir;
        const std::string path = dir.File("saved.mht");
        const std::string command =
            std::string(VESTORIN_PYTHON) + " " + VESTORIN_WRITE_MHTML + " '" + path + "' " + endings;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        mhtml::Archive archive;
        std::string reason;
        ASSERT_TRUE(mhtml::ReadArchive(ReadFileBytes(path), archive, reason)) << cp1251::ToUtf8(reason);
        ASSERT_EQ(archive.parts.size(), 3u);
        EXPECT_EQ(archive.root, 0u);

        const mhtml::Part& page = archive.parts[0];
        EXPECT_EQ(page.type, "text/html");
        EXPECT_EQ(mhtml::TextCharset(page), "utf-8");
        EXPECT_EQ(page.body, "<p>Инструкция</p><img src=\"cid:pic1@manual.test\">");

        const mhtml::Part* second = mhtml::FindPart(archive, "https://manual.test/second.html");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(mhtml::TextCharset(*second), "windows-1251");
        EXPECT_EQ(second->body, longLine);

        const mhtml::Part* picture = mhtml::FindPart(archive, "cid:pic1@manual.test");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture, mhtml::FindPart(archive, "https://manual.test/all_bytes.png"));
        EXPECT_EQ(picture->type, "image/png");
        EXPECT_EQ(picture->body, everyByte);
    }
}

}  // namespace
