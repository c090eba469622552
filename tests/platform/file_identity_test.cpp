/*
 * Checks that identities taken from paths match exactly when the paths reach one file, and that
 * absolute paths are built without resolving links. The first test builds a temp folder holding a
 * target file, a name that differs only in letter case, an unrelated file, a symbolic link and, in
 * a subfolder, a hard link. It then works from that subfolder so relative paths resolve there. An
 * identity that is not known matches nothing, not even itself.
 */
#include "FileIdentity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

using platform::AbsolutePath;
using platform::IdentifyFile;
using platform::SameFile;

TEST(FileIdentity, PathsOfOneFileMeetAndOthersDoNot) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    const std::string file = dir.File("keys.dbf");
    WriteFileBytes(file, "x");
    WriteFileBytes(dir.File("Keys.dbf"), "x");
    WriteFileBytes(dir.File("other.dbf"), "x");
    ASSERT_EQ(::symlink(file.c_str(), dir.File("link.dbf").c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), dir.File("sub/hard.dbf").c_str()), 0);
    // The relative cases "../keys.dbf" and "hard.dbf" resolve from sub, so the working directory
    // must change before IdentifyFile sees them.
    ScopedCurrentDir cwd(dir.File("sub"));

    const auto id = IdentifyFile(file);
    ASSERT_TRUE(id.known);
    struct Case {
        std::string path;
        bool same;
    };
    // Keys.dbf was written as a file of its own, so it must not match even though only its letter
    // case differs.
    const Case cases[] = {
        {"../keys.dbf", true},
        {dir.Path() + "/sub/../keys.dbf", true},
        {dir.Path() + "/./keys.dbf", true},
        {dir.File("link.dbf"), true},
        {"hard.dbf", true},
        {dir.File("Keys.dbf"), false},
        {dir.File("other.dbf"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameFile(id, IdentifyFile(c.path)), c.same) << c.path;

    // A path that reaches nothing is the same as nothing, itself included.
    const auto missing = IdentifyFile(dir.File("missing.dbf"));
    EXPECT_FALSE(missing.known);
    // An unknown identity compared with itself still gives false, so two unreadable paths are
    // never taken for one file.
    EXPECT_FALSE(SameFile(missing, missing));
    EXPECT_FALSE(IdentifyFile("").known);
}

TEST(FileIdentity, AbsolutePathKeepsWhatTheUserNamed) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    // The expected values are built from the working directory as the system reports it, so they
    // hold whatever form dir.Path() has.
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(AbsolutePath("a.dbf"), here + "/a.dbf");
    EXPECT_EQ(AbsolutePath("./x/./a.dbf"), here + "/x/a.dbf");
    EXPECT_EQ(AbsolutePath("x/../a.dbf"), here + "/x/../a.dbf") << "\"..\" may leave a linked folder";
    EXPECT_EQ(AbsolutePath("/abs/a.dbf"), "/abs/a.dbf");
    // An empty path stays empty and does not become the working directory.
    EXPECT_EQ(AbsolutePath(""), "");
}

}  // namespace
