/*
 * Tests for turning spreadsheet text into database rows and spotting rows already present. The
 * named-key table is checked for its size, check bytes and the Cyrillic names that share Latin
 * codes. ParseAddressCell splits an address cell into street, house, corpus and entrance.
 * ImportSpreadsheetText reads tab-separated lines into DatabaseModel rows and stops at the first
 * line without four cells. DuplicateIndex must agree with the linear IsDuplicateRow.
 */
#include <gtest/gtest.h>

#include <set>

#include "Cp1251.h"
#include "db_fixtures.h"
#include "duplicate_index.h"
#include "key_text.h"
#include "recording_reporter.h"
#include "spreadsheet_import.h"

using namespace cp1251_literals;

namespace {

std::string Text(const std::string& utf8) {
    return cp1251::FromUtf8(utf8);
}

// Returns the normalized code of the key with that name, or adds a test failure and returns an
// empty string when no key has it.
std::string Named(const std::string& utf8Name) {
    for (const auto& key : NamedKeys())
        if (key.name == Text(utf8Name)) {
            std::string code = key.code;
            NormalizeKeyText(code);
            return code;
        }
    ADD_FAILURE() << utf8Name;
    return {};
}

// A key carries its check byte when recomputing it succeeds and changes nothing.
bool HasCheckByte(const std::string& key) {
    std::string checked = key;
    return SetKeyCrc(checked, false) && checked == key;
}

// Three Cyrillic names (а, с, в) share codes with Latin a, c and b, so sixteen names give 13
// distinct codes.
TEST(NamedKeys, SixteenSoundCodesAndTheRussianLayoutNamesMeanTheLatinOnes) {
    const auto& keys = NamedKeys();
    ASSERT_EQ(keys.size(), 16u);
    std::set<std::string> names, codes;
    for (const auto& key : keys) {
        names.insert(key.name);
        codes.insert(key.code);
        std::string code = key.code;
        EXPECT_EQ(code.size(), kSpacedKeyLength);
        // The stored codes are already spaced and have their check byte, so recomputing it leaves
        // each one unchanged.
        EXPECT_TRUE(SetKeyCrc(code, true));
        EXPECT_EQ(code, key.code) << "check byte of " << cp1251::ToUtf8(key.name);
    }
    EXPECT_EQ(names.size(), 16u);
    EXPECT_EQ(codes.size(), 13u);
    EXPECT_EQ(Named("кл0а"), Named("кл0a"));
    EXPECT_EQ(Named("кл0с"), Named("кл0c"));
    EXPECT_EQ(Named("кл0в"), Named("кл0b"));
}

// As these cases show, a trailing -n is the entrance, a /n before it the corpus, and a lone /n the
// entrance; the street is the words before the first one starting with a digit, and if that is the
// first word or there is none, the whole text is the house.
TEST(ParseAddressCell, TheFormsOfTheAddressCaption) {
    struct Case {
        const char* cell;
        const char* street;
        const char* house;
        int corpus, entrance;
    } cases[] = {
        {"Мира 5/1-2", "Мира", "5", 1, 2},
        {"Мира 5-2", "Мира", "5", 0, 2},
        {"Мира 5а", "Мира", "5а", 0, 0},
        {"Мира 5/1", "Мира", "5", 0, 1},
        {"Проспект Мира  12 / 3 - 4", "Проспект Мира", "12", 0, 4},  // "3 " is no number
        {"Без номера", "", "Без номера", 0, 0},
        {"8 Марта 3", "", "8 Марта 3", 0, 0},
        {"ул. 8 Марта 3-1", "ул.", "8 Марта 3", 0, 1},
        {"", "", "", 0, 0},
    };
    for (const auto& c : cases) {
        BaseRecord row;
        ParseAddressCell(Text(c.cell), row);
        EXPECT_EQ(row.Street, Text(c.street)) << c.cell;
        EXPECT_EQ(row.House, Text(c.house)) << c.cell;
        EXPECT_EQ(row.Corpus, c.corpus) << c.cell;
        EXPECT_EQ(row.Entrance, c.entrance) << c.cell;
    }
}

TEST(ImportSpreadsheetText, LinesGiveTheirAddressesAndKeys) {
    // A spaced key keeps its digits but gets a recomputed check byte, so its expected full text is
    // empty and only the check byte and, below, the digits are tested.
    const std::string k1 = "10 20 30 40 50 60 70 01", k2 = "aa bb cc dd ee ff 11 01";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> keys;  // of the rows added, in order
    } cases[] = {
        {"named key", "Мира 5/1-2\tкл01\t\t\n", {Named("кл01")}},
        {"no key at all", "Мира 5/1-2\t\t\t\n", {"0000000000000000"}},
        {"two spaced keys three blanks apart", "Мира 5/1-2\t" + k1 + "   " + k2 + "\t\t\n", {"", ""}},
        {"upper case and blanks around a name, carriage return", "Мира 5/1-2\t  КЛ0В \t\t\r\n", {Named("кл0b")}},
        {"Cyrillic а and с", "Мира 5/1-2\tкл0а\tкл0с\t\n", {Named("кл0a"), Named("кл0c")}},
        {"an incomplete key counts as none", "Мира 5/1-2\t10 20 30\t\t\n", {"0000000000000000"}},
        // The cells are read as their tabs come; the rest of the line waits for its line feed.
        {"last line without line feed, keys only", "Мира 5/1-2\t\t\t", {}},
        {"last line without line feed, keys before its end", "Мира 5/1-2\tкл01\t\t", {Named("кл01")}},
    };
    for (const auto& c : cases) {
        RecordingReporter report;
        DatabaseModel model(report);
        ASSERT_TRUE(ImportSpreadsheetText(model, Text(c.text))) << c.name;
        ASSERT_EQ(model.Rows.size(), c.keys.size()) << c.name;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const BaseRecord& row = model.Rows[i];
            EXPECT_EQ(row.Street, Text("Мира")) << c.name;
            EXPECT_EQ(row.House, "5");
            EXPECT_EQ(row.Corpus, 1);
            EXPECT_EQ(row.Entrance, 2);
            EXPECT_FALSE(row.KeyDef);
            EXPECT_EQ(row.Report, "");
            // Every added key, the zero key for a line without keys included, must carry a valid
            // check byte.
            EXPECT_TRUE(HasCheckByte(row.KeyHex)) << c.name << ' ' << row.KeyHex;
            if (!c.keys[i].empty()) {
                EXPECT_EQ(row.KeyHex, c.keys[i]) << c.name;
            }
        }
        EXPECT_TRUE(report.messages.empty()) << c.name;
    }
    // The spaced keys keep their digits behind the recomputed check byte.
    RecordingReporter report;
    DatabaseModel model(report);
    ASSERT_TRUE(ImportSpreadsheetText(model, Text("Мира 5/1-2\t" + k1 + "   " + k2 + "\t\t\n")));
    // The first byte of each key (10 and aa) gives way to the check byte; the other seven bytes
    // stay.
    EXPECT_EQ(model.Rows[0].KeyHex.substr(2), "20304050607001");
    EXPECT_EQ(model.Rows[1].KeyHex.substr(2), "BBCCDDEEFF1101");
}

TEST(ImportSpreadsheetText, ALineWithoutFourCellsStopsTheImportThere) {
    struct Case {
        std::string text;
        int faultLine;
        std::size_t added;
    } cases[] = {
        {"Мира 1\tкл01\t\n", 1, 1},  // the key came before the fault
        {"Мира 1\t\t\t\n\n", 2, 1},
        {"Мира 1\tкл01\t\t\nМира 2\t\t\t\t\n", 2, 1},
        {"Мира 1\t\t\t\nМира 2\tкл02\t\t\t\t\n", 2, 2},  // its key came before the fault
    };
    for (const auto& c : cases) {
        RecordingReporter report;
        DatabaseModel model(report);
        TextFault fault;
        EXPECT_FALSE(ImportSpreadsheetText(model, Text(c.text), &fault)) << c.text;
        EXPECT_EQ(fault.line, c.faultLine) << c.text;
        EXPECT_EQ(model.Rows.size(), c.added) << c.text;
    }
}

TEST(ImportSpreadsheetText, ImportingTheSameLinesAgainAddsNothing) {
    // Keys from a spreadsheet rarely carry their check byte; the key they are
    // stored as is what makes a row a duplicate. An address whose keys are all
    // there already gets no key 0000000000000000 either.
    RecordingReporter report;
    DatabaseModel model(report);
    const std::string text = Text("Мира 5\t00 11 22 33 44 55 66 77\tкл02\t\nМира 6\t\t\t\n");
    ASSERT_TRUE(ImportSpreadsheetText(model, text));
    ASSERT_EQ(model.Rows.size(), 3u);
    ASSERT_TRUE(ImportSpreadsheetText(model, text));
    EXPECT_EQ(model.Rows.size(), 3u);
    // The first import reports nothing, so the three messages come from the second, one for each
    // row it refuses.
    ASSERT_EQ(report.messages.size(), 3u);
    EXPECT_EQ(report.Last().text, "Такой адрес и ключ были уже добавлены ранее!"_cp);
}

TEST(DuplicateIndex, AnswersAsTheSearchDoesAndTakesInAppendedRows) {
    NullReporter report;
    DatabaseModel model(report);
    std::vector<BaseRecord> probes;
    // Every fourth row is kept back as a probe; keys take one of 11 last digits, so some probes
    // match stored rows and others do not.
    for (int i = 0; i < 300; ++i) {
        BaseRecord row = Row(i % 3 ? "Мира" : "мира", std::to_string(i % 7), i % 2, i % 5);
        row.KeyHex = std::string(15, '0') + "0123456789ABCDEF"[i % 11];
        (i % 4 ? model.Rows : probes).push_back(row);
    }
    DuplicateIndex index(model.Rows);
    const auto check = [&] {
        for (const auto& probe : probes)
            EXPECT_EQ(model.IsDuplicateRow(probe, true, index), model.IsDuplicateRow(probe, true));
        for (const auto& row : model.Rows) EXPECT_TRUE(index.Contains(row));
    };
    check();
    for (std::size_t i = 0; i < probes.size(); i += 2)
        model.Rows.push_back(probes[i]);  // grows the table past its first size
    check();
}

}  // namespace
