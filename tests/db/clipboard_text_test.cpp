/*
 * Tests the tab-separated clipboard texts for addresses and keys. CopyAddressesText and
 * CopyKeysText write lines; ParseAddressText and ParseKeyText read them back into a DatabaseModel.
 * With checkOnly, parsing only gives a verdict and adds no rows; on failure the TextFault holds
 * the 1-based line and a reason, and lines before the bad one are added anyway. A line repeating
 * an address and key already present is skipped and reported to the model's reporter as an error.
 * Texts are written in UTF-8 and turned into CP1251 by Text.
 */
#include <gtest/gtest.h>

#include "Cp1251.h"
#include "address_text.h"
#include "clipboard_text.h"
#include "db_fixtures.h"
#include "recording_reporter.h"

using namespace cp1251_literals;

namespace {

// The exact message the reporter receives for each skipped duplicate.
const std::string kDuplicate = "Такой адрес и ключ были уже добавлены ранее!"_cp;

std::string Text(const std::string& utf8) {
    return cp1251::FromUtf8(utf8);
}

// The address lines of a model in the order of Rows, every one selected.
std::vector<BaseRecord> SelectedAddressLines(const DatabaseModel& model) {
    std::vector<BaseRecord> lines;
    for (const auto& row : model.Rows) {
        if (!lines.empty() && SameAddress(lines.back(), row)) continue;
        lines.push_back(row);
        lines.back().Selected = true;
    }
    return lines;
}

TEST(ParseAddressText, VerdictFaultLineAndRowsKept) {
    // The seven fields are street, house, corpus, entrance, key, comment and default flag, and
    // each line ends with a line feed.
    const std::string good = "Мира\t5\t1\t2\t9100000000000000\tзелёный\t1\n";
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        int faultLine;  // when not ok
        std::size_t added;
    } cases[] = {
        {"empty", "", true, 0, 0},
        {"one line", good, true, 0, 1},
        {"two lines", good + "Мира\t5\t1\t2\t0200000000000000\t\t0\n", true, 0, 2},
        {"last line without line feed dropped", good + "Мира\t7\t0\t0\t0200000000000000\t\t0", true, 0, 1},
        {"address list has four fields", "Мира\t5\t1\t2\n", false, 1, 0},
        {"15-digit key on line 2 keeps line 1", good + "Мира\t6\t0\t0\t020000000000000\t\t0\n", false, 2, 1},
        {"eight fields", "Мира\t5\t1\t2\t9100000000000000\t\t1\t\t\n", false, 1, 0},
        {"seven fields and a tab at the end", "Мира\t5\t1\t2\t9100000000000000\t\t1\t\n", false, 1, 0},
        {"blank last line", good + "\n", false, 2, 1},
        {"text ending inside a short line", good + "Мира", false, 2, 1},
        {"a word alone", "abc", false, 1, 0},
    };
    for (const auto& c : cases) {
        for (const bool checkOnly : {true, false}) {
            RecordingReporter report;
            DatabaseModel model(report);
            TextFault fault;
            EXPECT_EQ(ParseAddressText(model, Text(c.text), checkOnly, &fault), c.ok) << c.name;
            // checkOnly never adds rows, whatever the verdict.
            EXPECT_EQ(model.Rows.size(), checkOnly ? 0 : c.added) << c.name;
            if (!c.ok) {
                EXPECT_EQ(fault.line, c.faultLine) << c.name;
                EXPECT_FALSE(fault.reason.empty()) << c.name;
            }
        }
    }
}

TEST(ParseAddressText, FieldsAreStoredAsTheFormatSays) {
    RecordingReporter report;
    DatabaseModel model(report);
    // The street keeps its trailing blank. Corpus "x" is not a number and is stored as 0, while
    // the spaced key is stored as 16 digits without blanks.
    const std::string text = Text(
        "Мира \t5а\tx\t-3\t00 11 22 33 44 55 66 77\tкомм\t1\n"  // spaced key, first pair kept as it is
        "Мира \t5а\t0\t-3\t0011223344556678\t\t1\r\n"           // "1\r" is no number: not default
        "Мира \t5а\t0\t-3\t0011223344556679\t\t2\n");           // any other number is default
    ASSERT_TRUE(ParseAddressText(model, text, false));
    ASSERT_EQ(model.Rows.size(), 3u);
    const BaseRecord& first = model.Rows[0];
    EXPECT_EQ(first.Street, Text("Мира "));
    EXPECT_EQ(first.House, Text("5а"));
    EXPECT_EQ(first.Corpus, 0);
    EXPECT_EQ(first.Entrance, -3);
    EXPECT_EQ(first.KeyHex, "0011223344556677");
    EXPECT_EQ(first.Report, Text("комм"));
    EXPECT_TRUE(first.KeyDef);
    EXPECT_EQ(first.Number, 0);
    // "1\r" is not the number 1, so the key is not the default.
    EXPECT_FALSE(model.Rows[1].KeyDef);
    // Any number other than 0 marks the default, 2 included.
    EXPECT_TRUE(model.Rows[2].KeyDef);
    EXPECT_TRUE(report.messages.empty());
}

TEST(ParseAddressText, CopyWithKeysPastesIntoAnEmptyDatabaseAndNotAgainIntoItsOwn) {
    RecordingReporter report;
    DatabaseModel source(report);
    source.Rows = {Row("Мира", "5", 1, 2, "0100000000000000", true, "первый"),
                   Row("Мира", "5", 1, 2, "0200000000000000", false),
                   Row("Ленина", "1", 0, 0, "0300000000000000", true)};
    // RenumberRows sets the Number that the copy uses to find each line's rows.
    source.RenumberRows();
    auto lines = SelectedAddressLines(source);
    // Only the Мира line stays selected, so the copy holds both keys of that address and nothing
    // of Ленина.
    lines[1].Selected = false;
    const std::string text = CopyAddressesText(source, lines, true);
    EXPECT_EQ(text, AddressTextLine(source.Rows[0]) + AddressTextLine(source.Rows[1]));

    DatabaseModel target(report);
    ASSERT_TRUE(ParseAddressText(target, text, false));
    target.NormalizeDefaultKeys();
    ASSERT_EQ(target.Rows.size(), 2u);
    EXPECT_TRUE(target.Rows[0].KeyDef);
    EXPECT_FALSE(target.Rows[1].KeyDef);
    EXPECT_EQ(target.Rows[0].Report, Text("первый"));

    // Pasting into the source adds nothing: each of the two lines is a duplicate and gives one
    // error message.
    ASSERT_TRUE(ParseAddressText(source, text, false));
    EXPECT_EQ(source.Rows.size(), 3u);
    ASSERT_EQ(report.messages.size(), 2u);
    EXPECT_EQ(report.Last().text, kDuplicate);
    EXPECT_EQ(report.Last().kind, kMessageError);
}

TEST(ParseAddressText, ADuplicateInsideTheTextIsSkipped) {
    RecordingReporter report;
    DatabaseModel model(report);
    const std::string line = Text("Мира\t5\t0\t0\t0100000000000000\tа\t1\n");
    const std::string other = Text("Мира\t5\t0\t0\t0100000000000000\tб\t0\n");  // the comment does not count
    // The comment is not part of a line's identity, so the second and third lines are both
    // duplicates of the first: one row and two messages.
    ASSERT_TRUE(ParseAddressText(model, line + other + line, false));
    EXPECT_EQ(model.Rows.size(), 1u);
    EXPECT_EQ(report.messages.size(), 2u);
}

TEST(CopyAddressesText, AddressListAndKeysOfHiddenRows) {
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = {Row("Мира", "5", 1, 2, "0100000000000000", true), Row("Мира", "5", 0, 0, "0200000000000000"),
                  Row("Мира", "5", 1, 2, "0300000000000000")};
    model.RenumberRows();
    // The address line is the first row; the keys come from Rows, the third row included.
    std::vector<BaseRecord> lines = {model.Rows[0], model.Rows[1]};
    lines[0].Selected = lines[1].Selected = true;
    EXPECT_EQ(CopyAddressesText(model, lines, false), Text("Мира\t5\t1\t2\nМира\t5\t0\t0\n"));
    // Keys are grouped by address line in the order of the lines: rows 0 and 2 share the first
    // address, and row 1 comes after them.
    EXPECT_EQ(CopyAddressesText(model, lines, true),
              AddressTextLine(model.Rows[0]) + AddressTextLine(model.Rows[2]) + AddressTextLine(model.Rows[1]));
    // A line whose Number matches no row gives nothing, so only the second address is written.
    lines[0].Number = 99;  // a row that is gone gives nothing
    EXPECT_EQ(CopyAddressesText(model, lines, false), Text("Мира\t5\t0\t0\n"));
    EXPECT_EQ(CopyAddressesText(model, {}, true), "");

    // The address list cannot come back.
    DatabaseModel other(report);
    // Four fields are too few, so an address list without keys cannot be parsed back.
    EXPECT_FALSE(ParseAddressText(other, CopyAddressesText(model, lines, false), true));
}

TEST(ParseKeyText, KeysCopiedFromOneAddressArePastedUnderAnother) {
    RecordingReporter report;
    DatabaseModel model(report);
    model.Rows = {Row("Мира", "5", 0, 0, "0100000000000000", true, "раз"), Row("Мира", "5", 0, 0, "0200000000000000"),
                  Row("Мира", "5", 0, 0, "0300000000000000", false, "три"),
                  Row("Ленина", "1", 0, 0, "0400000000000000", true)};
    model.RenumberRows();
    const std::string text = CopyKeysText(model, {model.Rows[0], model.Rows[1], model.Rows[2]});
    // Each key line is the key, a tab, the comment (which may be empty) and a line feed.
    EXPECT_EQ(text, Text("0100000000000000\tраз\n0200000000000000\t\n0300000000000000\tтри\n"));

    const BaseRecord target = model.Rows[3];
    // checkOnly only gives the verdict and leaves the model at four rows.
    EXPECT_TRUE(ParseKeyText(model, text, target, true));
    EXPECT_EQ(model.Rows.size(), 4u);
    ASSERT_TRUE(ParseKeyText(model, text, target, false));
    ASSERT_EQ(model.Rows.size(), 7u);
    // The three new rows take the target's address and are not the default, but keep the key and
    // comment of the row they were copied from.
    for (std::size_t i = 4; i < 7; ++i) {
        EXPECT_TRUE(SameAddress(model.Rows[i], target));
        EXPECT_FALSE(model.Rows[i].KeyDef);
        EXPECT_EQ(model.Rows[i].KeyHex, model.Rows[i - 4].KeyHex);
        EXPECT_EQ(model.Rows[i].Report, model.Rows[i - 4].Report);
    }
    // Again: every key is there already.
    ASSERT_TRUE(ParseKeyText(model, text, target, false));
    EXPECT_EQ(model.Rows.size(), 7u);
    // Each of the three keys is reported once as a duplicate.
    EXPECT_EQ(report.messages.size(), 3u);
}

TEST(ParseKeyText, VerdictAndFaultLine) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        int faultLine;
        std::size_t added;
    } cases[] = {
        {"empty", "", true, 0, 0},
        {"spaced lower-case key, carriage return kept", "01 00 00 00 00 00 00 0a\tкомм\r\n", true, 0, 1},
        {"no line feed at the end dropped", "0100000000000000\tx\n0200000000000000\ty", true, 0, 1},
        {"no tab", "0100000000000000\n", false, 1, 0},
        {"two tabs", "0100000000000000\tx\t\n", false, 1, 0},
        {"incomplete key on line 2", "0100000000000000\tx\n01000000000000\ty\n", false, 2, 1},
        {"blank last line", "0100000000000000\tx\n\n", false, 2, 1},
        {"address text", "Мира\t5\t1\t2\t9100000000000000\t\t1\n", false, 1, 0},
    };
    for (const auto& c : cases) {
        RecordingReporter report;
        DatabaseModel model(report);
        TextFault fault;
        const BaseRecord address = Row("Мира", "1", 0, 0);
        EXPECT_EQ(ParseKeyText(model, Text(c.text), address, false, &fault), c.ok) << c.name;
        EXPECT_EQ(model.Rows.size(), c.added) << c.name;
        if (!c.ok) {
            EXPECT_EQ(fault.line, c.faultLine) << c.name;
        }
    }
    RecordingReporter report;
    DatabaseModel model(report);
    ASSERT_TRUE(ParseKeyText(model, Text("01 00 00 00 00 00 00 0a\tкомм\r\n"), Row("Мира", "1", 0, 0), false));
    // The key is stored as 16 uppercase digits without spaces.
    EXPECT_EQ(model.Rows[0].KeyHex, "010000000000000A");
    // Only the LF ends a line, so the CR stays at the end of the comment.
    EXPECT_EQ(model.Rows[0].Report, Text("комм\r"));
}

}  // namespace
