/*
 * Tests the copy, paste, import and paste-keys commands of RunCli on key databases on disk. The
 * fixture saves a three-row database and an empty one. Text reaches the commands from a file, or
 * from standard input when given as "-" through RunWithInput. The checks cover exit statuses,
 * exact stderr lines, sorting of rows and defaults, and that failures write no output file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Cp1251.h"
#include "cli_common.h"
#include "cli_run.h"
#include "db_fixtures.h"
#include "key_database.h"
#include "records.h"
#include "reporter.h"
#include "temp_dir.h"

namespace {

// Printed once for each pasted row whose address and key the database already holds, so duplicate
// counts are checked by repeating this line.
const std::string kDuplicateLine = "vestorin-cli: Такой адрес и ключ были уже добавлены ранее!\n";

// Runs RunCli with string streams, so a test can supply standard input and read both output
// streams back.
CliRun RunWithInput(const CliArgs& args, const std::string& input) {
    std::ostringstream out, err;
    std::istringstream in(input);
    CliContext io{out, err, in};
    const int status = RunCli(args, io);
    return {status, out.str(), err.str()};
}

class CliClipboard : public ::testing::Test {
protected:
    // Two rows share the address Ленина 5-3, and only the key 0300… row is marked. In the list
    // output each row shows its note before the 0/1 flag.
    void SetUp() override {
        NullReporter report;
        DatabaseModel model(report);
        model.Rows = {Row("Мира", "10", 1, 2, "0200000000000000", true, "r"),
                      Row("Ленина", "5", 0, 3, "0300000000000000", true, "r"),
                      Row("Ленина", "5", 0, 3, "0100000000000000", false, "")};
        ASSERT_TRUE(SaveKeyDatabase(model, keys));
        model.Rows.clear();
        ASSERT_TRUE(SaveKeyDatabase(model, empty));
    }
    // Loads a saved database and expects LoadKeyDatabase to report 1, the success value used
    // throughout.
    std::vector<BaseRecord> Load(const std::string& path) {
        NullReporter report;
        DatabaseModel model(report);
        EXPECT_EQ(LoadKeyDatabase(model, path), 1);
        return model.Rows;
    }
    // Writes a text file in the temporary folder and returns its path for use as a command
    // argument.
    std::string Text(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir.File(name), bytes);
        return dir.File(name);
    }

    // Declared before the paths below, because members are initialized in declaration order and
    // those paths call dir.File.
    TempDir dir;
    const std::string keys = dir.File("ключи.dbf");
    const std::string empty = dir.File("empty.dbf");
    const std::string out = dir.File("out.dbf");
};

// copy --all prints the same lines as list. --mark with a full address prints all of that
// address's keys, sorted by key, so 0100… comes before 0300…. An incomplete address, or no
// selection at all, fails with kExitBadArguments and prints nothing.
TEST_F(CliClipboard, CopyPrintsTheChosenAddressesWithAllTheirKeys) {
    CliRun run = RunArgs({"copy", keys, "--all"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, RunArgs({"list", keys}).out);

    run = RunArgs({"copy", keys, "--mark", "Ленина 5-3"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Ленина\t5\t0\t3\t0100000000000000\t\t0\nЛенина\t5\t0\t3\t0300000000000000\tr\t1\n");

    run = RunArgs({"copy", keys, "--mark", "Ленина 5"});
    EXPECT_EQ(run.status, kExitBadArguments);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(RunArgs({"copy", keys}).status, kExitBadArguments);
}

// Pasting copied text into the empty database rebuilds the original list. Pasting it back into its
// own database succeeds with one duplicate line per row and still holds three rows.
TEST_F(CliClipboard, PasteOfCopiedTextIntoAnEmptyDatabaseAndBackIntoItsOwn) {
    const std::string text = Text("copy.txt", RunArgs({"copy", keys, "--all"}).out);
    CliRun run = RunArgs({"paste", empty, text, out});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunArgs({"list", out}).out, RunArgs({"list", keys}).out);

    run = RunArgs({"paste", keys, text, out});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, kDuplicateLine + kDuplicateLine + kDuplicateLine);
    EXPECT_EQ(Load(out).size(), 3u);
}

// Rows come out sorted by street and then key. Мира already has a default key, so the new Мира row
// marked 1 in the text is stored as 0. Аврора is a new address with a single row, so that row
// becomes its default even though the text said 0.
TEST_F(CliClipboard, PastedRowsAreOrderedWithOneDefaultPerAddress) {
    // Standard input; no line feed after the last line.
    const std::string text = "Мира\t10\t1\t2\t0500000000000000\tнов\t1\nАврора\t1\t0\t0\t0600000000000000\t\t0";
    const CliRun run = RunWithInput({"paste", keys, "-", out}, text);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(RunArgs({"list", out}).out,
              "Аврора\t1\t0\t0\t0600000000000000\t\t1\n"
              "Ленина\t5\t0\t3\t0100000000000000\t\t0\n"
              "Ленина\t5\t0\t3\t0300000000000000\tr\t1\n"
              "Мира\t10\t1\t2\t0200000000000000\tr\t1\n"
              "Мира\t10\t1\t2\t0500000000000000\tнов\t0\n");
}

// Line and field errors must name the line, end with "файл не записан" and leave no output file.
// The source is named by its path, or as "стандартный ввод" for "-". The cases are taken by
// non-const reference, because args[2] is filled in for each run.
TEST_F(CliClipboard, AMalformedLineWritesNothingAndIsNamed) {
    struct Case {
        CliArgs args;
        std::string text, err;
    } cases[] = {
        {{"paste", keys, "", out},
         "Мира\t1\t0\t0\t0100000000000000\t\t1\nМира\t2\t0\t0\t010000000000000\t\t1\n",
         "строка 2: поле 5: ключ неполный: нужно 16 шестнадцатеричных цифр; файл не записан\n"},
        {{"paste", keys, "", out}, "Мира\t1\t0\t0\n", "строка 1: полей в строке: 4, нужно 7; файл не записан\n"},
        {{"import", keys, "", out},
         "Мира 1\tкл01\t\t\nМира 2\t\n",
         "строка 2: ячеек в строке: 2, нужно 4; файл не записан\n"},
        {{"paste-keys", keys, "", out, "--address", "Мира 10/1-2"},
         "0100000000000000\n",
         "строка 1: полей в строке: 1, нужно 2; файл не записан\n"},
    };
    for (auto& c : cases) {
        const std::string path = Text("bad.txt", c.text);
        // The empty third argument in each case is a placeholder for the text source, filled with
        // the file path and later with "-".
        c.args[2] = path;
        CliRun run = RunArgs(c.args);
        EXPECT_EQ(run.status, kExitMalformedText) << c.text;
        EXPECT_EQ(run.err, "vestorin-cli: " + path + ", " + c.err);
        EXPECT_FALSE(std::ifstream(out).good());
        c.args[2] = "-";
        run = RunWithInput(c.args, c.text);
        EXPECT_EQ(run.status, kExitMalformedText) << c.text;
        EXPECT_EQ(run.err, "vestorin-cli: стандартный ввод, " + c.err);
        EXPECT_FALSE(std::ifstream(out).good());
    }
}

// Plain UTF-8, UTF-8 with the EF BB BF byte-order mark, and the same line converted to CP1251 must
// all paste as the same row.
TEST_F(CliClipboard, TextIsUtf8OrElseCp1251) {
    const std::string line = "Мира\t7\t0\t0\t0700000000000000\tключ №1\t1\n";
    for (const std::string& bytes : {line, "\xEF\xBB\xBF" + line, cp1251::FromUtf8(line)}) {
        // The output is removed before each run, so every run starts without an earlier result.
        std::remove(out.c_str());
        const CliRun run = RunArgs({"paste", empty, Text("t.txt", bytes), out});
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(RunArgs({"list", out}).out, line);
    }
}

// Import reads four tab-separated cells per line, with CRLF endings accepted. The new key under
// Мира 10/1-2 is not default, because that address already has one. Садовая 3 has empty cells, so
// it gets an all-zero key and, as the only row of its address, becomes the default.
TEST_F(CliClipboard, ImportAddsSpreadsheetLines) {
    const std::string text = Text("sheet.txt", "Мира 10/1-2\tкл01\t\t\r\nСадовая 3\t\t\t\r\n");
    const CliRun run = RunArgs({"import", keys, text, out});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(RunArgs({"list", out}).out,
              "Ленина\t5\t0\t3\t0100000000000000\t\t0\n"
              "Ленина\t5\t0\t3\t0300000000000000\tr\t1\n"
              "Мира\t10\t1\t2\t0200000000000000\tr\t1\n"
              "Мира\t10\t1\t2\tA900000BF3A91101\t\t0\n"
              "Садовая\t3\t0\t0\t0000000000000000\t\t1\n");
}

// paste-keys adds key and note lines under the address given by --address, and none of them
// becomes default. A key the address already holds only prints the duplicate line. An unknown
// address, or no --address at all, is a bad-arguments error that writes nothing.
TEST_F(CliClipboard, PasteKeysAddsKeysUnderOneAddressNoneDefault) {
    const std::string text = Text("keys.txt", "0900000000000000\tдвор\n0100000000000000\t\n");
    CliRun run = RunArgs({"paste-keys", keys, text, out, "--address", "Мира 10/1-2"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunArgs({"copy", out, "--mark", "Мира 10/1-2"}).out,
              "Мира\t10\t1\t2\t0100000000000000\t\t0\n"
              "Мира\t10\t1\t2\t0200000000000000\tr\t1\n"
              "Мира\t10\t1\t2\t0900000000000000\tдвор\t0\n");

    run = RunArgs({"paste-keys", keys, text, out, "--address", "Ленина 5-3"});  // 0100... is there already
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, kDuplicateLine);

    // Removed first, so the final check shows that the failing runs wrote no output.
    std::remove(out.c_str());
    EXPECT_EQ(RunArgs({"paste-keys", keys, text, out, "--address", "Мира 11"}).status, kExitBadArguments);
    EXPECT_EQ(RunArgs({"paste-keys", keys, text, out}).status, kExitBadArguments);
    EXPECT_FALSE(std::ifstream(out).good());
}

// A missing text file, a folder given as text, and a missing database all fail with
// kExitReadFailed. An output path beneath a regular file fails with kExitWriteFailed. An empty
// text is not an error, and the output then holds an unchanged copy.
TEST_F(CliClipboard, FilesThatCannotBeRead) {
    const std::string text = Text("t.txt", "");
    CliRun run = RunArgs({"paste", keys, dir.File("нет.txt"), out});
    EXPECT_EQ(run.status, kExitReadFailed);
    EXPECT_EQ(run.err, "vestorin-cli: Ошибка при чтении файла!  " + dir.File("нет.txt") + "\n");
    EXPECT_EQ(RunArgs({"import", keys, dir.Path(), out}).status, kExitReadFailed);
    EXPECT_EQ(RunArgs({"paste", dir.File("нет.dbf"), text, out}).status, kExitReadFailed);
    EXPECT_FALSE(std::ifstream(out).good());
    EXPECT_EQ(RunArgs({"paste", keys, text, keys + "/x"}).status, kExitWriteFailed);
    run = RunArgs({"paste", keys, text, out});  // an empty text adds nothing and still saves
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(Load(out).size(), 3u);
}

TEST_F(CliClipboard, EveryCommandRefusesATableThatIsNoKeyDatabaseAndReportsAFailedWrite) {
    const std::string foreign = dir.File("other.dbf");
    // Changes six bytes at offset 32, where a dBase header's first field descriptor begins, so the
    // table no longer reads as a key database.
    WriteFileBytes(foreign, ReadFileBytes(keys).replace(32, 6, "STREEX"));
    const std::string text = Text("t.txt", "");
    const std::string unwritable = keys + "/x";
    const std::vector<CliArgs> commands = {{"paste", keys, text, out},
                                           {"import", keys, text, out},
                                           {"paste-keys", keys, text, out, "--address", "Мира 10/1-2"}};
    // args is a copy, so changing it in one pass leaves the command list intact for the next.
    for (CliArgs args : commands) {
        args[1] = foreign;
        EXPECT_EQ(RunArgs(args).status, kExitNotKeyDatabase) << args[0];
        EXPECT_FALSE(std::ifstream(out).good()) << args[0];
        args[1] = keys;
        args[3] = unwritable;
        EXPECT_EQ(RunArgs(args).status, kExitWriteFailed) << args[0];
    }
    EXPECT_EQ(RunArgs({"copy", foreign, "--all"}).status, kExitNotKeyDatabase);
    // No command, not even one that failed to write, may change the input database.
    EXPECT_EQ(Load(keys).size(), 3u) << "the input is never written";
}

}  // namespace
