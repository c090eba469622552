/*
 * Exercises saving, loading and opening the key database: round trips, exact saved bytes, refusal
 * of other field layouts, reasons for failed loads, tables written by other tools, large tables,
 * numbers with decimals, ordering on open, and saves that fail at any step. Saved files are
 * compared byte for byte against TableBytes of KeyRecord images, or against a file written record
 * by record through BaseDbf. FailingFileOps, a file size limit, permissions and fork are used to
 * make saves fail or to leave stale temporary files. RecordingReporter captures the messages and
 * busy toggles sent to the model's reporter.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Cp1251.h"
#include "db_fixtures.h"
#include "key_database.h"
#include "recording_reporter.h"
#include "temp_dir.h"
#include "text_helpers.h"

using namespace cp1251_literals;

namespace {

std::vector<BaseRecord> ThreeRows() {
    // The rows carry leading and trailing spaces, used to check trimming on load, and both KEY_DEF
    // values.
    return {Row("  Ленина", "10а ", 2, 3, "0100000000000000", true, "у двери "),
            Row("Мира", "1", 0, 0, "FFFFFFFFFFFFFFFF", false, ""),
            Row("Мира", "", 0, 5, "AB12CD34EF560078", true, "код 12")};
}

TEST(KeyDatabase, SaveAndLoadGiveTheSameRowsTrimmed) {
    TempDir dir;
    const std::string path = dir.File("keys.dbf");
    RecordingReporter report;
    DatabaseModel model(report);
    model.Rows = ThreeRows();
    // Marked and Selected are not stored, so the loaded rows have both false.
    model.Rows[1].Marked = model.Rows[1].Selected = true;
    ASSERT_TRUE(SaveKeyDatabase(model, path));
    EXPECT_EQ(report.Last().text, "Запись прошла успешно!"_cp);
    EXPECT_EQ(report.Last().kind, kMessageSuccess);
    // Busy is switched on, then off, around the save.
    EXPECT_EQ(report.busyCalls, (std::vector<bool>{true, false}));

    DatabaseModel loaded(report);
    // Loading replaces this row rather than adding to it.
    loaded.Rows = {Row("old", "1", 0, 0)};
    ASSERT_EQ(LoadKeyDatabase(loaded, path), 1);
    ASSERT_EQ(loaded.Rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const BaseRecord& want = model.Rows[i];
        const BaseRecord& got = loaded.Rows[i];
        // Numbers are assigned 1, 2, 3 in file order.
        EXPECT_EQ(got.Number, static_cast<int32_t>(i + 1));
        EXPECT_EQ(got.Street, TrimText(want.Street));
        EXPECT_EQ(got.House, TrimText(want.House));
        EXPECT_EQ(got.Corpus, want.Corpus);
        EXPECT_EQ(got.Entrance, want.Entrance);
        EXPECT_EQ(got.KeyHex, want.KeyHex);
        EXPECT_EQ(got.Report, TrimText(want.Report));
        EXPECT_EQ(got.KeyDef, want.KeyDef);
        EXPECT_FALSE(got.Marked);
        EXPECT_FALSE(got.Selected);
    }
}

TEST(KeyDatabase, SavedFileBytes) {
    TempDir dir;
    const std::string path = dir.File("keys.dbf");
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = {Row("  Ленина", "10а", -2, 3, "0100000000000000", true, "у двери"),
                  Row(std::string(200, 'x'), "123456789", 123456789, 0, "0123456789ABCDEFFF", false)};
    ASSERT_TRUE(SaveKeyDatabase(model, path));
    const std::string bytes = ReadFileBytes(path);
    const std::string expected = TableBytes(
        KeyFields(), {KeyRecord("  Ленина", "10а", "-2", "3", "0100000000000000", "у двери", "1"),
                      KeyRecord(std::string(128, 'x'), "12345678", "12345678", "0", "0123456789ABCDEF", "", "0")});
    // 257 + 2*298 + 1 = 854 bytes.
    EXPECT_EQ(bytes.size(), 257u + 2 * 298 + 1);
    EXPECT_EQ(bytes, expected);
}

TEST(KeyDatabase, EmptyDatabaseIsHeaderOnly) {
    TempDir dir;
    const std::string path = dir.File("keys.dbf");
    NullReporter report;
    DatabaseModel model(report);
    ASSERT_TRUE(SaveKeyDatabase(model, path));
    const std::string bytes = ReadFileBytes(path);
    // A save with no rows writes only the 257-byte header, with no end mark.
    EXPECT_EQ(bytes, TableBytes(KeyFields(), {}, ""));
    EXPECT_EQ(bytes.size(), 257u);
    model.Rows = {Row("x", "1", 0, 0)};
    // Loading an empty table succeeds and clears the rows.
    EXPECT_EQ(LoadKeyDatabase(model, path), 1);
    EXPECT_TRUE(model.Rows.empty());
}

TEST(KeyDatabase, ForeignFieldSetsAreRefused) {
    // Each layout differs from KeyFields in one respect: field order, field count, letter case of
    // a name, length or type.
    std::vector<FieldBytes> reordered = KeyFields();
    std::swap(reordered[0], reordered[1]);
    std::vector<FieldBytes> eighth = KeyFields();
    eighth.push_back({"EXTRA", 'C', 4});
    std::vector<FieldBytes> lower = KeyFields();
    lower[4].name = "key_hex";
    std::vector<FieldBytes> narrow = KeyFields();
    narrow[0].length = 100;
    std::vector<FieldBytes> retyped = KeyFields();
    retyped[2].type = 'C';
    const std::vector<FieldBytes>* cases[] = {&reordered, &eighth, &lower, &narrow, &retyped};
    TempDir dir;
    for (const auto* fields : cases) {
        const std::string path = dir.File("foreign.dbf");
        WriteFileBytes(path, TableBytes(*fields, {}));
        NullReporter report;
        DatabaseModel model(report);
        EXPECT_EQ(LoadKeyDatabase(model, path), -1);
    }
}

TEST(KeyDatabase, UnreadableFilesGiveZero) {
    TempDir dir;
    NullReporter report;
    DatabaseModel model(report);
    EXPECT_EQ(LoadKeyDatabase(model, dir.File("missing.dbf")), 0);
    std::string broken = TableBytes(KeyFields(), {});
    // Adding 32 to the header length claims a descriptor the file lacks, so the file is unreadable
    // (0) rather than foreign (-1).
    broken[8] = static_cast<char>(broken[8] + 32);  // claims an eighth descriptor
    WriteFileBytes(dir.File("broken.dbf"), broken);
    EXPECT_EQ(LoadKeyDatabase(model, dir.File("broken.dbf")), 0);
    // A header promising records the file does not hold.
    std::string empty = TableBytes(KeyFields(), {}, "");
    // The header promises 3 records, but none follow.
    empty[4] = 3;
    WriteFileBytes(dir.File("hollow.dbf"), empty);
    EXPECT_EQ(LoadKeyDatabase(model, dir.File("hollow.dbf")), 0);
}

TEST(KeyDatabase, LoadFailuresSayWhatWasWrong) {
    std::vector<FieldBytes> narrow = KeyFields();
    narrow[0].length = 100;
    std::vector<FieldBytes> eighth = KeyFields();
    eighth.push_back({"EXTRA", 'C', 4});
    std::string hollow = TableBytes(KeyFields(), {}, "");
    hollow[4] = 3;
    const struct {
        std::string bytes;
        int result;
        const char* reason;
    } cases[] = {
        {TableBytes(narrow, {}), -1, "поле 1: STREET 100 C вместо STREET 128 C"},
        {TableBytes(eighth, {}), -1, "полей 8 вместо 7"},
        {hollow, 0, "запись 1 не читается: 0 байт из 298"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteFileBytes(dir.File("t.dbf"), c.bytes);
        NullReporter report;
        DatabaseModel model(report);
        std::string reason;
        // The optional reason receives the text of why the load failed.
        EXPECT_EQ(LoadKeyDatabase(model, dir.File("t.dbf"), &reason), c.result) << c.reason;
        EXPECT_EQ(cp1251::ToUtf8(reason), c.reason);
    }
}

TEST(KeyDatabase, LoadsTablesOtherToolsWrite) {
    // A real date, a language byte, data addresses in the descriptors, one
    // byte of padding after the terminator, left-aligned numbers, a deleted
    // record, KEY_DEF 2 and blank, no end mark, a cut last record.
    std::vector<std::string> records = {
        KeyRecord("Мира", "1", "", "", "0100000000000000", "", "2", '*'),
        KeyRecord("Мира", "2", "", "", "0200000000000000", "", " "),
        KeyRecord("Мира", "3", "", "", "0300000000000000", "", "1"),
    };
    // Offset 137 = 1+128+8 is CORPUS, filled here left-aligned.
    records[0].replace(137, 8, "3       ");
    std::string bytes = TableBytes(KeyFields(), records, "");
    // Bytes 1 to 3 get a date, byte 29 the language byte, and byte 44 the first descriptor's data
    // address.
    bytes[1] = 124;
    bytes[2] = 5;
    bytes[3] = 17;
    bytes[29] = 0x57;
    bytes[32 + 12] = 1;
    // A zero byte is inserted after the terminator, and the header length becomes 0x0102 = 258 to
    // cover it.
    bytes.insert(257, 1, '\0');
    bytes[8] = static_cast<char>(258);
    bytes[9] = 1;
    // Cutting 100 bytes leaves the last record with 198 of its 298 bytes.
    bytes.resize(bytes.size() - 100);
    TempDir dir;
    const std::string path = dir.File("other.dbf");
    WriteFileBytes(path, bytes);
    NullReporter report;
    DatabaseModel model(report);
    ASSERT_EQ(LoadKeyDatabase(model, path), 1);
    ASSERT_EQ(model.Rows.size(), 2u);
    // The deleted record is loaded too, with its left-aligned corpus read as 3. KEY_DEF "2" counts
    // as set and blank as unset.
    EXPECT_EQ(model.Rows[0].Corpus, 3);
    EXPECT_TRUE(model.Rows[0].KeyDef);
    EXPECT_FALSE(model.Rows[1].KeyDef);
    EXPECT_EQ(model.Rows[1].House, "2");
}

// Large enough to be read in two parts at once: every record comes back in
// file order and numbered, also when the last one is cut or the header
// promises more than the file holds.
TEST(KeyDatabase, LargeTableLoadsEveryRecordInFileOrder) {
    const int n = 40001;
    std::vector<std::string> records;
    for (int i = 0; i < n; ++i) {
        char key[17];
        // Each record gets its own key, derived from i.
        std::snprintf(key, sizeof key, "%016X", static_cast<unsigned>(i) * 2654435761u);
        records.push_back(KeyRecord("Улица " + std::to_string(i % 97), std::to_string(i % 150), std::to_string(i % 3),
                                    std::to_string(i % 7), key, i % 3 ? "" : "кв. " + std::to_string(i),
                                    i % 2 ? "1" : "0"));
    }
    const std::string whole = TableBytes(KeyFields(), records);
    std::string cut = whole.substr(0, whole.size() - 100);
    std::string promising = whole;
    promising[6] = 1;  // 65536 more records than there are
    const struct {
        const char* name;
        const std::string& bytes;
        std::size_t rows;
    } cases[] = {{"whole", whole, n}, {"cut", cut, n - 1}, {"promising", promising, n}};
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("large.dbf");
        WriteFileBytes(path, c.bytes);
        NullReporter report;
        DatabaseModel model(report);
        ASSERT_EQ(LoadKeyDatabase(model, path), 1) << c.name;
        ASSERT_EQ(model.Rows.size(), c.rows) << c.name;
        for (std::size_t i = 0; i < c.rows; ++i) {
            const BaseRecord& row = model.Rows[i];
            const int k = static_cast<int>(i);
            ASSERT_EQ(row.Number, k + 1) << c.name;
            ASSERT_EQ(row.Street, cp1251::FromUtf8("Улица " + std::to_string(k % 97))) << c.name << " " << i;
            ASSERT_EQ(row.House, std::to_string(k % 150));
            ASSERT_EQ(row.Corpus, k % 3);
            ASSERT_EQ(row.Entrance, k % 7);
            // The key starts at 1+128+8+8+8 = 153.
            ASSERT_EQ(row.KeyHex, records[i].substr(1 + 128 + 8 + 8 + 8, 16));
            ASSERT_EQ(row.Report, k % 3 ? "" : cp1251::FromUtf8("кв. " + std::to_string(k)));
            ASSERT_EQ(row.KeyDef, k % 2 == 1);
        }
    }
}

TEST(KeyDatabase, NumbersWithDecimalsReadAsZero) {
    std::vector<FieldBytes> fields = KeyFields();
    // CORPUS has decimals and so reads 0, while ENTRANCE without decimals reads normally.
    fields[2].decimals = 2;  // passes the field check, but is no integer field
    TempDir dir;
    const std::string path = dir.File("decimals.dbf");
    WriteFileBytes(path, TableBytes(fields, {KeyRecord("Мира", "1", "7", "3", "01", "", "1"),
                                             KeyRecord("Мира", "2", "8", "4", "02", "", "0")}));
    NullReporter report;
    DatabaseModel model(report);
    ASSERT_EQ(LoadKeyDatabase(model, path), 1);
    ASSERT_EQ(model.Rows.size(), 2u);
    EXPECT_EQ(model.Rows[0].Corpus, 0);
    EXPECT_EQ(model.Rows[1].Corpus, 0);
    EXPECT_EQ(model.Rows[1].Entrance, 4);
}

// The typed table read record by record gives what the loader gives, once
// its texts are trimmed, also where a number has decimals.
TEST(KeyDatabase, TypedTableReadsWhatTheLoaderReads) {
    std::vector<FieldBytes> fields = KeyFields();
    // Here ENTRANCE has the decimals.
    fields[3].decimals = 1;
    TempDir dir;
    const std::string path = dir.File("typed.dbf");
    WriteFileBytes(path, TableBytes(fields, {KeyRecord("  Мира", "10а", "-7", "3", "0100000000000000", "кв. 5", "1"),
                                             KeyRecord("Ленина", "", "", "4", "02", "", "0"),
                                             KeyRecord("Ленина", "2", "12", "", "FF", " x ", "2")}));
    NullReporter report;
    DatabaseModel model(report);
    ASSERT_EQ(LoadKeyDatabase(model, path), 1);
    ASSERT_EQ(model.Rows.size(), 3u);

    // BaseDbf exposes each key field as a member, filled on go_top and on each skip.
    BaseDbf table(path, DbfAccess::kReadOnly);
    ASSERT_TRUE(table.open());
    ASSERT_TRUE(table.go_top());
    std::size_t i = 0;
    do {
        ASSERT_LT(i, model.Rows.size());
        const BaseRecord& row = model.Rows[i++];
        EXPECT_EQ(TrimText(table.street.str()), row.Street) << i;
        EXPECT_EQ(TrimText(table.house.str()), row.House) << i;
        EXPECT_EQ(table.corpus, row.Corpus) << i;
        EXPECT_EQ(table.entrance, row.Entrance) << i;
        EXPECT_EQ(TrimText(table.key_hex.str()), row.KeyHex) << i;
        EXPECT_EQ(TrimText(table.report.str()), row.Report) << i;
        // KEY_DEF "2" counts as set, as it does for the loader.
        EXPECT_EQ(table.key_def != 0, row.KeyDef) << i;
    } while (table.skip(1));
    EXPECT_EQ(i, 3u);
    EXPECT_EQ(model.Rows[0].Corpus, -7);
    EXPECT_EQ(model.Rows[0].Entrance, 0);  // the field with decimals
    EXPECT_EQ(model.Rows[2].Report, "x");
}

TEST(KeyDatabase, OpenNormalisesOrdersAndReportsFailures) {
    TempDir dir;
    const std::string path = dir.File("keys.dbf");
    // The stored order and flags differ from what Open yields; the expectations below show the
    // order, flags and numbers it produces for these rows.
    WriteFileBytes(path, TableBytes(KeyFields(), {KeyRecord("Мира", "2", "0", "0", "FF00000000000000", "", "1"),
                                                  KeyRecord("Мира", "1", "0", "0", "FF00000000000000", "", "0"),
                                                  KeyRecord("Мира", "2", "0", "0", "0100000000000000", "", "1")}));
    RecordingReporter report;
    DatabaseModel model(report);
    ASSERT_EQ(OpenKeyDatabase(model, path), 1);
    ASSERT_EQ(model.Rows.size(), 3u);
    EXPECT_EQ(model.Rows[0].House, "1");
    EXPECT_TRUE(model.Rows[0].KeyDef);
    EXPECT_EQ(model.Rows[1].KeyHex, "0100000000000000");
    EXPECT_TRUE(model.Rows[1].KeyDef);
    EXPECT_FALSE(model.Rows[2].KeyDef);
    EXPECT_EQ(model.Rows[2].Number, 3);
    // A successful open sends no message.
    EXPECT_TRUE(report.messages.empty());

    const std::string foreign = dir.File("чужой.dbf");
    WriteFileBytes(foreign, TableBytes({{"A", 'C', 1}}, {}));
    // A foreign layout gives -1 with an error message whose detail is the path.
    EXPECT_EQ(OpenKeyDatabase(model, foreign), -1);
    EXPECT_EQ(report.Last().text, "Формат файла не соответствует базе!"_cp);
    EXPECT_EQ(report.Last().detail, cp1251::FromUtf8(foreign));
    EXPECT_EQ(report.Last().kind, kMessageError);
    // A missing file gives 0 and a different message.
    EXPECT_EQ(OpenKeyDatabase(model, dir.File("none.dbf")), 0);
    EXPECT_EQ(report.Last().text, "Ошибка при загрузке базы!"_cp);
}

// A save that fails anywhere leaves the previous file byte for byte and no
// temporary file behind.
class FailedSave : public ::testing::Test {
protected:
    // Saves a one-row file as the previous contents and keeps its bytes to compare after each
    // failed save.
    void SetUp() override {
        path = dir.File("ключи.dbf");
        NullReporter quiet;
        DatabaseModel old(quiet);
        old.Rows = {Row("Старая", "1", 0, 0, "0100000000000000", true)};
        ASSERT_TRUE(SaveKeyDatabase(old, path));
        before = ReadFileBytes(path);
        model.Rows = ThreeRows();
    }
    void ExpectUntouched() {
        EXPECT_EQ(report.Last().text, "Ошибка при записи файла"_cp);
        EXPECT_EQ(report.Last().detail, cp1251::FromUtf8(path));
        EXPECT_EQ(report.Last().kind, kMessageError);
        EXPECT_EQ(ReadFileBytes(path), before);
        // Only the original file is left, so no temporary file remains.
        EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"ключи.dbf"}));
    }

    TempDir dir;
    std::string path, before;
    RecordingReporter report;
    DatabaseModel model{report};
};

TEST_F(FailedSave, AtEveryStepOfTheWrite) {
    // Header and descriptors, the three records in one write, the header with their count, the end mark.
    const long full = 257 + 3 * 298 + 32 + 1;
    for (long budget :
         {0L, 100L, 257L, 257L + 298, 257L + 298 + 32 + 150, 257L + 3 * 298, 257L + 3 * 298 + 31, full - 1}) {
        FailingFileOps ops(budget);
        EXPECT_FALSE(SaveKeyDatabase(model, path, ops)) << budget;
        ExpectUntouched();
    }
    // The full budget lets every write through, so only the sync, rename or mode step fails.
    FailingFileOps unsynced(full);
    unsynced.failSync = true;
    EXPECT_FALSE(SaveKeyDatabase(model, path, unsynced));
    ExpectUntouched();
    FailingFileOps unrenamed(full);
    unrenamed.failRename = true;
    EXPECT_FALSE(SaveKeyDatabase(model, path, unrenamed));
    ExpectUntouched();
    FailingFileOps unpermitted(full);
    unpermitted.failSetMode = true;
    EXPECT_FALSE(SaveKeyDatabase(model, path, unpermitted));
    ExpectUntouched();

    FailingFileOps enough(full);
    EXPECT_TRUE(SaveKeyDatabase(model, path, enough));
    // The header rewrite replaces bytes already written, so the file is 257+894+1 = 1152 bytes.
    EXPECT_EQ(ReadFileBytes(path).size(), 257u + 3 * 298 + 1);
}

// A table of several blocks fails in its first, inside and at the end of a
// later one, and at the end mark.
TEST_F(FailedSave, InEveryBlockOfALargeTable) {
    model.Rows.assign(8000, Row("Новая", "1", 0, 0, "0100000000000000", true));
    // 1048576/298 = 3518 records per block, so 8000 records make blocks of 3518, 3518 and 964. A
    // block write and its header take 3518*298+32 = 1048396 bytes.
    const long perBlock = (1L << 20) / 298;  // records in one write
    const long block = perBlock * 298 + 32;  // and the header after it
    // 257 + 2384000 + 96 + 1 = 2384354 bytes written.
    const long full = 257 + 8000L * 298 + 3 * 32 + 1;
    // The budgets fail inside the first block's records, just before its header, 17 records into
    // the second block, one byte before the second header ends, and at the end mark.
    for (long budget : {257L + 5, 257L + block - 32, 257L + block + 298 * 17, 257L + 2 * block - 1, full - 1}) {
        FailingFileOps ops(budget);
        EXPECT_FALSE(SaveKeyDatabase(model, path, ops)) << budget;
        ExpectUntouched();
    }
    FailingFileOps enough(full);
    EXPECT_TRUE(SaveKeyDatabase(model, path, enough));
    // 2384354 - 96 = 2384258, since the header rewrites add no length.
    EXPECT_EQ(ReadFileBytes(path).size(), static_cast<std::size_t>(full - 3 * 32));
}

TEST_F(FailedSave, WhenTheFileSizeLimitIsReached) {
    // The system refuses the write itself, root or not.
    for (int i = 0; i < 400; ++i) model.Rows.push_back(Row("Новая", std::to_string(i), 0, 0));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes writes past the limit return an error instead of ending the process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved_ok = SaveKeyDatabase(model, path);
    // The limit and handler are restored before the expectations run.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved_ok);
    ExpectUntouched();
}

TEST_F(FailedSave, ReadOnlyFileAndFolderThatIsAFile) {
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(SaveKeyDatabase(model, path));
    ExpectUntouched();
    // The file is made writable again before the next case.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);

    // The saved file is used as a folder, which fails, and the message detail names the inner
    // path.
    const std::string inside = path + "/x.dbf";
    EXPECT_FALSE(SaveKeyDatabase(model, inside));
    EXPECT_EQ(report.Last().detail, cp1251::FromUtf8(inside));
    EXPECT_EQ(ReadFileBytes(path), before);
}

// The save writes what the typed table writes record by record through the
// engine's by-name access, also for texts and numbers that do not fit their
// fields, a zero byte inside a text, and tables of several bulk blocks.
TEST(KeyDatabase, SaveWritesWhatTheTypedTableWrites) {
    // Values that do not fit: overlong texts, the int32 extremes, an entrance of nine digits, zero
    // bytes inside texts, and empty keys.
    std::vector<BaseRecord> odd = {
        Row("  Ленина", "10а ", 2, 3, "0100000000000000", true, "у двери "),
        Row(std::string(300, 'y'), "123456789", INT32_MIN, INT32_MAX, "0123456789abcdefFF", false,
            std::string(140, 'z')),
        Row(std::string("При\0чал", 13), "", -1, 100000000, "", true, std::string("a\0b", 3)),
        Row("", "", 0, 0, "", false, ""),
    };
    // 7500 rows span three blocks of 3518.
    std::vector<BaseRecord> many;
    for (int i = 0; i < 7500; ++i)
        many.push_back(Row("Улица " + std::to_string(i % 97), std::to_string(i), i % 4, -i, "FF00000000000000",
                           i % 2 == 0, i % 3 ? "" : "кв. " + std::to_string(i)));
    TempDir dir;
    for (const auto* rows : {&odd, &many}) {
        const std::string byEngine = dir.File("engine.dbf"), saved = dir.File("saved.dbf");
        {
            BaseDbf table(byEngine, DbfAccess::kReadWrite);
            // add_key_fields declares the KeyFields layout before create.
            ASSERT_TRUE(table.add_key_fields() && table.create() && table.open());
            for (const auto& row : *rows) {
                ASSERT_TRUE(table.append_blank());
                table.street = row.Street;
                table.house = row.House;
                table.corpus = row.Corpus;
                table.entrance = row.Entrance;
                table.key_hex = row.KeyHex;
                table.report = row.Report;
                table.key_def = row.KeyDef ? 1 : 0;
                ASSERT_TRUE(table.write_record());
            }
            ASSERT_TRUE(table.close());
        }
        NullReporter report;
        DatabaseModel model(report);
        model.Rows = *rows;
        ASSERT_TRUE(SaveKeyDatabase(model, saved));
        const std::string expected = ReadFileBytes(byEngine);
        // 257 + rows*298 + 1 bytes.
        EXPECT_EQ(expected.size(), 257 + rows->size() * 298 + 1);
        EXPECT_TRUE(ReadFileBytes(saved) == expected) << rows->size() << " rows";
    }
}

// A save killed part-way leaves its temporary file behind; the next save
// into the folder removes those whose process has ended, and nothing else.
TEST(KeyDatabase, SaveRemovesTemporaryFilesOfEndedSaves) {
    // The child exits at once, so its pid belongs to a process that has ended.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string gone = std::to_string(ended), ours = std::to_string(getpid());
    // Hidden names made of the file name, the ended pid, '-', a number and ".tmp" are the ones
    // removed, whatever the file name.
    const std::vector<std::string> removed = {".keys.dbf." + gone + "-0.tmp", ".other.dbf." + gone + "-12.tmp",
                                              ".a.b-c.dbf." + gone + "-3.tmp"};
    const std::vector<std::string> kept = {
        ".keys.dbf." + ours + "-7.tmp",  // this process may still be writing it
        ".keys.dbf.1-0.tmp",             // process 1 runs
        "keys.dbf." + gone + "-0.tmp",   // not hidden
        ".keys.dbf." + gone + "-x.tmp",
        ".keys.dbf." + gone + ".tmp",
        "." + gone + "-0.tmp",
        ".keys.dbf." + gone + "-0.tmp.bak",
    };
    TempDir dir;
    for (const auto& names : {removed, kept})
        for (const auto& name : names) WriteFileBytes(dir.File(name), "partial");
    // A folder with a matching name is kept.
    const std::string folderLike = ".dir.dbf." + gone + "-0.tmp";
    ASSERT_EQ(mkdir(dir.File(folderLike).c_str(), 0755), 0);

    NullReporter report;
    DatabaseModel model(report);
    model.Rows = ThreeRows();
    ASSERT_TRUE(SaveKeyDatabase(model, dir.File("keys.dbf")));
    std::vector<std::string> expected = kept;
    expected.push_back(folderLike);
    expected.push_back("keys.dbf");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir.Path()), expected);
}

TEST(KeyDatabase, SaveReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.File("keys.dbf");
    // The old file is 5000 bytes with mode 0640; the save replaces its contents but keeps the
    // mode.
    WriteFileBytes(path, std::string(5000, 'z'));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = ThreeRows();
    ASSERT_TRUE(SaveKeyDatabase(model, path));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask 07777 also compares the setuid, setgid and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(path).size(), 257u + 3 * 298 + 1);
}

}  // namespace
