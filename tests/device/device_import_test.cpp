// Keys read from the device coming into a database under made-up addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp1251.h"
#include "device_fixtures.h"
#include "device_import.h"
#include "recording_reporter.h"

using namespace cp1251_literals;

namespace {

BaseRecord Row(const std::string& street, const std::string& key) {
    BaseRecord row = KeyEntry(key);
    row.Street = street;
    return row;
}

std::vector<std::string> Streets(const std::vector<BaseRecord>& rows, std::size_t from = 0) {
    std::vector<std::string> streets;
    for (std::size_t i = from; i < rows.size(); ++i) streets.push_back(rows[i].Street);
    return streets;
}

std::vector<std::string> Names(char letter, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(ImportedKeyStreet(letter, i, n));
    return names;
}

class DeviceImport : public ::testing::Test {
protected:
    RecordingReporter reporter;
    DatabaseModel model{reporter};
};

TEST_F(DeviceImport, NamesAreAsWideAsTheCountNeeds) {
    EXPECT_EQ(Names('A', 5), (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5"}));
    EXPECT_EQ(ImportedKeyStreet('B', 0, 12), "B01");
    EXPECT_EQ(ImportedKeyStreet('A', 98, 99), "A99");
    EXPECT_EQ(ImportedKeyStreet('A', 9, 100), "A010");
}

TEST_F(DeviceImport, FiveKeysIntoADatabaseWithoutSuchRows) {
    model.Rows = {Row("Мира"_cp, SoundKey(1).KeyHex)};
    const auto keys = SoundKeys(5);
    EXPECT_EQ(ImportDeviceKeys(model, keys), 5);
    EXPECT_EQ(Streets(model.Rows, 1), Names('A', 5));
    for (std::size_t i = 0; i < 5; ++i) {
        const BaseRecord& row = model.Rows[i + 1];
        EXPECT_EQ(row.KeyHex, keys[i].KeyHex);
        EXPECT_TRUE(row.House.empty());
        EXPECT_EQ(row.Corpus, 0);
        EXPECT_EQ(row.Entrance, 0);
        EXPECT_EQ(row.Number, 0) << "a row added since the last renumbering";
    }
    EXPECT_TRUE(reporter.messages.empty());
}

// A01 with the first key exists: every name moves on to B, then C.
TEST_F(DeviceImport, AnEarlierImportMovesTheLetterOn) {
    const auto keys = SoundKeys(12);
    model.Rows = {Row("A01", keys[0].KeyHex), Row("A05", SoundKey(99).KeyHex)};
    EXPECT_EQ(ImportLetter(model, keys), 'B');
    EXPECT_EQ(ImportDeviceKeys(model, keys), 12);
    EXPECT_EQ(Streets(model.Rows, 2), Names('B', 12));
    // The same device once more: A01 and B01 hold their keys, so C.
    EXPECT_EQ(ImportLetter(model, keys), 'C');
    // A key met further down the names counts too.
    model.Rows = {Row("A07", keys[6].KeyHex)};
    EXPECT_EQ(ImportLetter(model, keys), 'B');
}

// A key that failed the read test comes in with its check byte put right; if
// that makes it a row the database holds, it is skipped with the message.
TEST_F(DeviceImport, CheckBytesArePutRightAndDuplicatesSkipped) {
    const auto sound = SoundKeys(3);
    std::vector<BaseRecord> keys = sound;
    keys[1].KeyHex[0] = keys[1].KeyHex[0] == '0' ? '1' : '0';
    keys[2].KeyHex[1] = keys[2].KeyHex[1] == '0' ? '1' : '0';
    model.Rows = {Row("A3", sound[2].KeyHex)};
    EXPECT_EQ(ImportLetter(model, keys), 'A') << "the names are tested with the keys as read";
    EXPECT_EQ(ImportDeviceKeys(model, keys), 2);
    ASSERT_EQ(model.Rows.size(), 3u);
    EXPECT_EQ(model.Rows[1].Street, "A1");
    EXPECT_EQ(model.Rows[2].Street, "A2");
    EXPECT_EQ(model.Rows[2].KeyHex, sound[1].KeyHex);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(cp1251::ToUtf8(reporter.Last().text), "Такой адрес и ключ были уже добавлены ранее!");
    EXPECT_EQ(reporter.Last().kind, kMessageError);
}

TEST_F(DeviceImport, NothingToImport) {
    EXPECT_EQ(ImportDeviceKeys(model, {}), 0);
    EXPECT_EQ(ImportDeviceKeys(model, {KeyEntry("12 34")}), 0) << "not 16 hex digits";
    EXPECT_TRUE(model.Rows.empty());
}

}  // namespace
