// Where the program works: the user's data folder when the desktop menu
// starts it, the current directory otherwise.
#include "start_folder.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <filesystem>

#include "config.h"
#include "main_form_fixture.h"
#include "temp_dir.h"

namespace {

// UserDataFolder appends vestorin to an absolute XDG_DATA_HOME value. A null, empty or relative
// value falls back to the home folder plus .local/share/vestorin. Without a usable home it gives
// an empty string.
TEST(StartFolder, TheUserDataFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/vestorin"},
        {nullptr, "/home/u", "/home/u/.local/share/vestorin"},
        {"", "/home/u", "/home/u/.local/share/vestorin"},
        {"relative/path", "/home/u", "/home/u/.local/share/vestorin"},  // not absolute: ignored, as the XDG rules say
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // Null arguments are printed as "-", since streaming a null char pointer is not allowed.
    for (const Case& c : cases)
        EXPECT_EQ(UserDataFolder(c.xdg, c.home), c.folder) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
}

// EnterUserDataFolder changes directory only when kDataFolderOption appears as an option, meaning
// not after "--". It creates the folder, including missing parents, and enters it. When the folder
// cannot be made, it returns false with a reason and leaves the current directory unchanged.
TEST(StartFolder, TheOptionMakesTheFolderAndEntersIt) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    const std::string data = dir.File("deep/data");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data));
    std::string reason;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"a.dbf"}, std::vector<std::string>{"--", kDataFolderOption}}) {
        EXPECT_TRUE(EnterUserDataFolder(args, reason));
        EXPECT_EQ(std::filesystem::current_path(), dir.Path())
            << "a start from a terminal keeps its folder; after -- the option is a file's name";
    }
    // Neither argument list may create the data folder.
    EXPECT_FALSE(std::filesystem::exists(data));

    EXPECT_TRUE(EnterUserDataFolder({kDataFolderOption}, reason)) << reason;
    // deep/data did not exist beforehand, so this passing shows the missing parents were created.
    EXPECT_EQ(std::filesystem::current_path(), data + "/vestorin");

    // A data folder that cannot be made: the current directory stays, with a reason.
    std::filesystem::current_path(dir.Path());
    WriteFileBytes(dir.File("plain"), "");
    // A plain file as XDG_DATA_HOME means no vestorin folder can be created beneath it.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.File("plain")));
    EXPECT_FALSE(EnterUserDataFolder({kDataFolderOption}, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(std::filesystem::current_path(), dir.Path());
    qunsetenv("XDG_DATA_HOME");
}

// Starts the built program with kDataFolderOption and waits up to 600 × 100 ms for its
// configuration file. The file must appear under XDG_DATA_HOME/vestorin and not in the working
// directory.
TEST(StartFolder, TheProgramStartedFromTheMenuKeepsItsFilesInTheDataFolder) {
    TempDir runtime, data, cwd;
    QProcess program;
    QProcessEnvironment env = HeadlessProgramEnvironment(runtime.Path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(data.Path()));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(cwd.Path()));
    program.start(QStringLiteral(VESTORIN_PROGRAM), {QString::fromLatin1(kDataFolderOption)});
    ASSERT_TRUE(program.waitForStarted(30000));
    const std::string config = data.File("vestorin/") + kConfigFileName;
    for (int i = 0; i < 600 && !std::filesystem::exists(config); ++i) QTest::qWait(100);
    EXPECT_TRUE(std::filesystem::exists(config)) << "the configuration in $XDG_DATA_HOME/vestorin";
    EXPECT_FALSE(std::filesystem::exists(cwd.File(kConfigFileName))) << "not in the folder it was started from";
    program.kill();
    program.waitForFinished(30000);
}

}  // namespace
