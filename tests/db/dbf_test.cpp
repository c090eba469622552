/*
 * Exercises the DBF engine: the bytes of files it creates and appends to, how stored values read
 * back, field declarations and lookups by name and position, a second reader on an open file,
 * refusal of malformed headers, truncated records, system-call counts, bulk mode and reported
 * write failures. Tests either build a table through add_field and create and compare its bytes,
 * or hand-build bytes with TableBytes and open them. CountingFileOps and FailingFileOps are passed
 * to the DBF constructor to count or break its file calls.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Cp1251.h"
#include "db_fixtures.h"
#include "dbf.h"
#include "temp_dir.h"

using namespace cp1251_literals;

namespace {

std::string Bytes(const std::string& s, std::size_t from, std::size_t n) {
    return s.substr(from, n);
}

// A table of one C field NAME 8 and one N field NUM 8.
void CreateSmall(const std::string& path) {
    // Fields must be declared before create. This layout gives records of 1+8+8 = 17 bytes and a
    // header of 32+64+1 = 97.
    DBF table(path, DbfAccess::kReadWrite);
    ASSERT_TRUE(table.add_field('C', "NAME", 8, 0));
    ASSERT_TRUE(table.add_field('N', "NUM", 8, 0));
    ASSERT_TRUE(table.create());
}

TEST(Dbf, CreatedTableHoldsHeaderDescriptorsAndTerminatorOnly) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    CreateSmall(path);
    const std::string bytes = ReadFileBytes(path);
    // The file holds only the header, two descriptors and the terminator, with no 0x1A end mark.
    ASSERT_EQ(bytes.size(), 32u + 64u + 1u);
    // Byte 8 is the header length 0x61 = 97, and byte 10 is the record length 0x11 = 17.
    EXPECT_EQ(Bytes(bytes, 0, 12), std::string("\x03\x00\x01\x01\x00\x00\x00\x00\x61\x00\x11\x00", 12));
    EXPECT_EQ(Bytes(bytes, 12, 20), std::string(20, '\0'));
    // The name is zero-padded over 11 bytes, the type is at byte 11, the length 8 at byte 16 and
    // the decimals 0 at byte 17.
    EXPECT_EQ(Bytes(bytes, 32, 32), std::string("NAME\0\0\0\0\0\0\0C\0\0\0\0\x08\0", 18) + std::string(14, '\0'));
    EXPECT_EQ(Bytes(bytes, 64, 32), std::string("NUM\0\0\0\0\0\0\0\0N\0\0\0\0\x08\0", 18) + std::string(14, '\0'));
    EXPECT_EQ(bytes.back(), '\x0D');

    DBF table(path, DbfAccess::kReadOnly);
    ASSERT_TRUE(table.open());
    EXPECT_EQ(table.record_count(), 0u);
    // An empty table reports record 0, and going to record 1 fails.
    EXPECT_EQ(table.current_record(), 0);
    EXPECT_FALSE(table.go_to(1));
    table.close();
    EXPECT_EQ(ReadFileBytes(path), bytes);  // no end mark without an append
}

TEST(Dbf, AppendedRecordsAndEndMark) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    CreateSmall(path);
    {
        DBF table(path, DbfAccess::kReadWrite);
        ASSERT_TRUE(table.open());
        const struct {
            const char* text;
            int32_t number;
        } values[] = {{"abcdef", 7}, {"abcdefghij", 123456789}, {"", -42}};
        for (const auto& v : values) {
            // Each record takes three steps: append a blank record, fill its fields, then write
            // the buffer.
            ASSERT_TRUE(table.append_blank());
            ASSERT_TRUE(table.put_char("NAME", CHARACTER(v.text)));
            ASSERT_TRUE(table.put_long("NUM", v.number));
            ASSERT_TRUE(table.write_buffer());
        }
        EXPECT_EQ(table.record_count(), 3u);
        EXPECT_EQ(table.current_record(), 3);
    }
    const std::string bytes = ReadFileBytes(path);
    // 97 header bytes, plus 3 records of 17, plus one end mark, gives 149.
    ASSERT_EQ(bytes.size(), 97u + 3 * 17 + 1);
    // Byte 4 now holds the count 3, little-endian.
    EXPECT_EQ(Bytes(bytes, 1, 7), std::string("\x00\x01\x01\x03\x00\x00\x00", 7));
    // Text fields are left-aligned and space-padded, while number fields are right-aligned.
    EXPECT_EQ(Bytes(bytes, 97, 17), std::string(" ") + "abcdef  " + "       7");
    // Both values are cut to 8 bytes: the ten letters keep "abcdefgh" and the nine-digit number
    // keeps its first eight digits rather than being refused.
    EXPECT_EQ(Bytes(bytes, 114, 17), std::string(" ") + "abcdefgh" + "12345678");
    EXPECT_EQ(Bytes(bytes, 131, 17), std::string(" ") + "        " + "     -42");
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST(Dbf, ValuesReadBack) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    // WIDE is forty digits, wider than any int32.
    const std::vector<FieldBytes> fields = {{"NAME", 'C', 8}, {"NUM", 'N', 8}, {"WIDE", 'N', 40}};
    WriteFileBytes(path,
                   TableBytes(fields, {
                                          " abc     " + std::string("      12") + std::string(40, ' '),
                                          std::string("*ab\0cd   ", 9) + std::string("     -12") + std::string(40, '9'),
                                          " x       " + std::string("12abc   ") + "-" + std::string(39, '9'),
                                      }));
    DBF table(path, DbfAccess::kReadOnly);
    ASSERT_TRUE(table.open());
    CHARACTER name;
    // Starting at -1 makes a read that never assigns show up.
    int32_t num = -1, wide = -1;
    ASSERT_TRUE(table.go_to(1));
    table.get_char("NAME", name);
    table.get_long("NUM", num);
    table.get_long("WIDE", wide);
    EXPECT_EQ(name.str(), "abc     ");  // trailing spaces kept
    EXPECT_EQ(num, 12);
    EXPECT_EQ(wide, 0);          // blank reads 0
    ASSERT_TRUE(table.skip(1));  // a deleted record reads like any other
    table.get_char("NAME", name);
    table.get_long("NUM", num);
    table.get_long("WIDE", wide);
    EXPECT_EQ(name.str(), "ab");  // a zero byte ends the text
    EXPECT_EQ(num, -12);
    EXPECT_EQ(wide, INT32_MAX);  // forty digits stop at the limit
    ASSERT_TRUE(table.skip(1));
    table.get_long("NUM", num);
    table.get_long("WIDE", wide);
    EXPECT_EQ(num, 12);
    EXPECT_EQ(wide, INT32_MIN);
    // A failed skip leaves the position at the last record.
    EXPECT_FALSE(table.skip(1));
    EXPECT_EQ(table.current_record(), 3);
}

TEST(Dbf, FieldDeclarationsAndLookups) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    {
        DBF table(path, DbfAccess::kReadWrite);
        // With no fields declared, the length asked for is 0.
        EXPECT_EQ(table.field_len(0), 0);
        // The engine adjusts declarations: F is stored as C, D becomes 8 long, L becomes 1, M
        // becomes 10, and names are cut to ten characters, as the lookups after open show.
        ASSERT_TRUE(table.add_field('F', "FLOAT", 5, 2));
        ASSERT_TRUE(table.add_field('D', "DAY", 3, 0));
        ASSERT_TRUE(table.add_field('L', "FLAG", 9, 0));
        ASSERT_TRUE(table.add_field('M', "MEMO", 1, 0));
        ASSERT_TRUE(table.add_field('C', "LONGNAME_CUT", 300, 0));
        ASSERT_TRUE(table.add_field('N', "X", 4, 1));
        // Two fields may share a name if their types differ.
        ASSERT_TRUE(table.add_field('C', "X", 4, 0));
        EXPECT_EQ(table.field_count(), 0);  // not open
        ASSERT_TRUE(table.create());
    }
    DBF table(path, DbfAccess::kReadWrite);
    ASSERT_TRUE(table.open());
    // Fields can no longer be added once the table is open.
    EXPECT_FALSE(table.add_field('C', "LATE", 1, 0));
    EXPECT_EQ(table.field_count(), 7);
    EXPECT_EQ(table.field_type("FLOAT"), 'C');
    EXPECT_EQ(table.field_length("FLOAT"), 5);
    EXPECT_EQ(table.field_length("DAY"), 8);
    EXPECT_EQ(table.field_length("FLAG"), 1);
    EXPECT_EQ(table.field_length("MEMO"), 10);
    EXPECT_EQ(table.field_length("LONGNAME_C"), 300);  // ten characters of the name, 16-bit length
    EXPECT_EQ(table.field_type("float"), 0);           // names are case-sensitive
    EXPECT_EQ(table.field_len(99), 5);                 // out of range: field 0
    // The adjusted lengths plus the flag byte: 1+5+8+1+10+300+4+4 = 333.
    EXPECT_EQ(table.record_length(), 1 + 5 + 8 + 1 + 10 + 300 + 4 + 4);
    std::string name;
    // field_name counts from 1 to 7, so indexes 0 and 8 fail.
    EXPECT_TRUE(table.field_name(7, name));
    EXPECT_EQ(name, "X");
    EXPECT_FALSE(table.field_name(8, name));
    EXPECT_FALSE(table.field_name(0, name));

    // N X has decimals, so numbers find no field X; texts go to the C field X.
    ASSERT_TRUE(table.append_blank());
    ASSERT_TRUE(table.put_char("X", CHARACTER("ab")));
    ASSERT_TRUE(table.put_long("X", 42));
    CHARACTER text;
    ASSERT_TRUE(table.get_char("X", text));
    // "ab" is padded to the field's 4 bytes.
    EXPECT_EQ(text.str(), "ab  ");
    ASSERT_TRUE(table.put_char("NOPE", CHARACTER("a")));  // no such field: nothing changes
    // An empty name fails, whereas an unknown one is accepted and ignored.
    EXPECT_FALSE(table.put_char("", CHARACTER("a")));
}

TEST(Dbf, PositionalAccessFindsWhatTheNamesFind) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    const std::vector<FieldBytes> fields = {
        {"X", 'N', 4, 1}, {"X", 'C', 4}, {"N", 'N', 6}, {"LONG", 'C', 300}, {"N", 'C', 2}};
    const std::string record = " 12.5" + std::string("ab\0d", 4) + "   -17" + std::string(300, 'z') + "yq";
    WriteFileBytes(path, TableBytes(fields, {record, "ww"}));
    // Only the one record: the second text was too short to be one.
    DBF table(path, DbfAccess::kReadOnly);
    ASSERT_TRUE(table.open());
    // field_index counts from 0 (X N is 0, X C is 1, N N is 2, LONG is 3, N C is 4). The flag
    // picks the integer field or the text field of a name.
    EXPECT_EQ(table.field_index("X", true), -1);  // a number with decimals is no integer field
    EXPECT_EQ(table.field_index("X", false), 1);
    EXPECT_EQ(table.field_index("N", true), 2);
    EXPECT_EQ(table.field_index("N", false), 4);
    EXPECT_EQ(table.field_index("x", false), -1);
    EXPECT_EQ(table.char_value(1), "ab");  // a zero byte ends the text
    EXPECT_EQ(table.long_value(2), -17);
    // The 300 stored bytes come back cut to 256.
    EXPECT_EQ(table.char_value(3), std::string(256, 'z'));  // what a CHARACTER holds
    EXPECT_EQ(table.char_value(4), "yq");
    CHARACTER text;
    ASSERT_TRUE(table.get_char("LONG", text));
    EXPECT_EQ(text.str(), table.char_value(3));
}

// A second cursor reads the file the first has open, even once another file
// has taken its name, and moves independently of the first.
TEST(Dbf, ReaderOnTheSameOpenFile) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    // Each record is a flag space followed by the 4 bytes of A.
    WriteFileBytes(path, TableBytes({{"A", 'C', 4}}, {" aaaa", " bbbb", " cccc"}));
    DBF table(path, DbfAccess::kReadOnly);
    ASSERT_TRUE(table.open());
    WriteFileBytes(dir.File("other.dbf"), TableBytes({{"A", 'C', 4}}, {" xxxx"}));
    // The path now names a different one-record file, while the table keeps the three-record file
    // it opened.
    ASSERT_EQ(std::rename(dir.File("other.dbf").c_str(), path.c_str()), 0);
    // The reader gets an empty path; open_reader takes the file from the open table.
    DBF reader(std::string(), DbfAccess::kReadOnly);
    ASSERT_TRUE(reader.open_reader(table));
    EXPECT_FALSE(reader.open_reader(table));  // already open
    EXPECT_EQ(reader.record_count(), 3u);
    // The reader starts at record 1 and keeps its own position.
    EXPECT_EQ(reader.current_record(), 1);
    ASSERT_TRUE(reader.go_to(3));
    EXPECT_EQ(reader.char_value(0), "cccc");
    EXPECT_EQ(table.current_record(), 1);
    EXPECT_EQ(table.char_value(0), "aaaa");
    ASSERT_TRUE(table.close());
    // The reader still reads after the table it came from is closed.
    ASSERT_TRUE(reader.go_to(2));
    EXPECT_EQ(reader.char_value(0), "bbbb");
    DBF closed(std::string(), DbfAccess::kReadOnly);
    // A table that is not open cannot lend its file.
    EXPECT_FALSE(closed.open_reader(table));
}

TEST(Dbf, CharacterKeepsAtMost256Characters) {
    CHARACTER text(std::string(300, 'a'));
    EXPECT_EQ(text.str(), std::string(256, 'a'));
    text = "short";
    EXPECT_EQ(text.str(), "short");
}

std::string SixFieldsDeclaredAsSeven() {
    std::vector<FieldBytes> fields(6, FieldBytes{"F", 'C', 2});
    std::string bytes = TableBytes(fields, {});
    // The descriptors end after six (32*6+33 = 225 bytes), but the header length claims 32*7+33 =
    // 257.
    bytes[8] = static_cast<char>((32 * 7 + 33) & 0xFF);  // header length of seven fields
    bytes[9] = static_cast<char>((32 * 7 + 33) >> 8);
    return bytes;
}

std::string RecordShorterThanFields() {
    std::string bytes = TableBytes({{"A", 'C', 10}, {"B", 'N', 5}}, {std::string(16, ' ')});
    // The record length says 8, but the fields need 1+10+5 = 16.
    bytes[10] = 8;  // the fields need 16
    return bytes;
}

std::string NoTerminator() {
    // There are 260 descriptors with no terminator, and the header length reads 0xFFFF. The search
    // for 0x0D stops after 255 fields.
    std::vector<FieldBytes> fields(260, FieldBytes{"F", 'C', 1});
    std::string bytes = TableBytes(fields, {});
    bytes.pop_back();  // the 0x1A tail
    bytes.pop_back();  // the 0x0D
    bytes[8] = bytes[9] = '\xFF';
    return bytes;
}

std::string HeaderLength(std::string bytes, unsigned length) {
    bytes[8] = static_cast<char>(length & 0xFF);
    bytes[9] = static_cast<char>(length >> 8);
    return bytes;
}

TEST(Dbf, HostileTablesAreRefused) {
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;  // what error_text() says, UTF-8
    } cases[] = {
        {"empty file", "", "заголовок не читается: 0 байт из 32"},
        {"short header", std::string("\x03\x00\x01\x01", 4), "заголовок не читается: 4 байт из 32"},
        {"descriptor list ends early", SixFieldsDeclaredAsSeven(), "по заголовку полей 7, описано 6"},
        {"record length shorter than the fields", RecordShorterThanFields(), "поле 1 (A) выходит за длину записи 8"},
        {"no terminator within 256 slots", NoTerminator(), "список полей не кончается байтом 0x0D за 255 полями"},
        {"descriptor cut short", TableBytes({{"A", 'C', 10}}, {}).substr(0, 50),
         "описание поля 1 не читается: 18 байт из 32"},
        {"header length within the header", HeaderLength(TableBytes({}, {}), 15), "длина заголовка 15 меньше 33"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("bad.dbf");
        WriteFileBytes(path, c.bytes);
        DBF table(path, DbfAccess::kReadOnly);
        EXPECT_FALSE(table.open()) << c.what;
        EXPECT_EQ(table.last_error(), 1) << c.what;
        // Error 1 and kDbfInputOutput are the same code.
        EXPECT_EQ(table.last_error(), kDbfInputOutput) << c.what;
        EXPECT_EQ(cp1251::ToUtf8(table.error_text()), c.reason) << c.what;
        // A refused open leaves no fields declared.
        EXPECT_EQ(table.field_count(), 0) << c.what;
    }
    DBF missing(dir.File("missing.dbf"), DbfAccess::kReadOnly);
    EXPECT_FALSE(missing.open());
    // The message ends with the system's text for the failed open.
    EXPECT_EQ(cp1251::ToUtf8(missing.error_text()), "файл не открывается: No such file or directory");
}

// Three records of "A" 4 C, the last cut after three of its five bytes.
void WriteCutTable(const std::string& path) {
    // With no tail, the file is 33+32 header bytes plus 3*5 record bytes, 80 in all. Dropping 2
    // bytes leaves record 3 with 3 of its 5 bytes.
    std::string bytes = TableBytes({{"A", 'C', 4}}, {" aaaa", " bbbb", " cccc"}, "");
    bytes.resize(bytes.size() - 2);
    WriteFileBytes(path, bytes);
}

TEST(Dbf, TruncatedRecordsEndTheTable) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    WriteCutTable(path);
    DBF table(path, DbfAccess::kReadOnly);
    ASSERT_TRUE(table.open());
    // record_count comes from the header, and stored_record_count counts the whole records the
    // file holds.
    EXPECT_EQ(table.record_count(), 3u);
    EXPECT_EQ(table.stored_record_count(), 2u);
    EXPECT_TRUE(table.go_to(2));
    // The failed read keeps the position at record 2 and sets the error text.
    EXPECT_FALSE(table.go_to(3));
    EXPECT_EQ(table.last_error(), 1);
    EXPECT_EQ(cp1251::ToUtf8(table.error_text()), "запись 3 не читается: 3 байт из 5");
    EXPECT_EQ(table.current_record(), 2);
}

TEST(Dbf, OneSystemCallPerRecordRead) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    std::vector<std::string> records(50, " abcd");
    WriteFileBytes(path, TableBytes({{"A", 'C', 4}}, records));
    CountingFileOps ops;
    DBF table(path, DbfAccess::kReadOnly, ops);
    ASSERT_TRUE(table.open());
    // open has already loaded record 1, so only the reads made by skips are counted.
    const int afterOpen = ops.reads;
    int seen = 1;
    while (table.skip(1)) ++seen;
    EXPECT_EQ(seen, 50);
    // Each of the 49 successful skips costs one read.
    EXPECT_EQ(ops.reads - afterOpen, 49);  // skipping past the last record reads nothing
    EXPECT_EQ(ops.writes, 0);
}

TEST(Dbf, AppendWritesRecordThenHeaderAndWriteBufferOnce) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    CreateSmall(path);
    CountingFileOps ops;
    DBF table(path, DbfAccess::kReadWrite, ops);
    ASSERT_TRUE(table.open());
    ASSERT_TRUE(table.append_blank());
    // append_blank writes the blank record, then the header with the new count.
    EXPECT_EQ(ops.writes, 2);
    ASSERT_TRUE(table.write_buffer());
    EXPECT_EQ(ops.writes, 3);
    ASSERT_TRUE(table.close());
    // close adds one write, the end mark.
    EXPECT_EQ(ops.writes, 4);  // the end mark
}

// Bulk mode writes the file that record-by-record writing makes, and reads
// it back, with one call per block of records instead of one or more per
// record; a record changed inside a block being gathered or read ahead
// counts.
TEST(Dbf, BulkModeGivesTheSameFileWithACallPerBlock) {
    TempDir dir;
    // Records are 1+200+8 = 209 bytes. 1048576/209 = 5017 records per block, so 12000 records make
    // blocks of 5017, 5017 and 1966.
    const int n = 12000, perBlock = (1 << 20) / 209;  // three blocks
    const auto write = [&](const std::string& path, bool bulk, FileOps& ops) {
        DBF table(path, DbfAccess::kReadWrite, ops);
        ASSERT_TRUE(table.add_field('C', "TEXT", 200, 0) && table.add_field('N', "NUM", 8, 0) && table.create());
        table.set_bulk(bulk);
        ASSERT_TRUE(table.open());
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(table.append_blank());
            ASSERT_TRUE(table.put_char("TEXT", CHARACTER("запись "_cp + std::to_string(i))));
            ASSERT_TRUE(table.put_long("NUM", -i));
            ASSERT_TRUE(table.write_buffer());
            // Record 500 is revisited while the first block (records 1 to 5017) is still being
            // gathered, and record 1000 after that block was written.
            if (i == 5000 || i == 10000) {  // back to a record still gathered, then to one written
                ASSERT_TRUE(table.go_to(i / 10));
                ASSERT_TRUE(table.put_long("NUM", i));
                ASSERT_TRUE(table.write_buffer());
            }
        }
        ASSERT_TRUE(table.close());
    };
    CountingFileOps plain, bulk;
    write(dir.File("plain.dbf"), false, plain);
    write(dir.File("bulk.dbf"), true, bulk);
    const std::string bytes = ReadFileBytes(dir.File("plain.dbf"));
    // 97 + 12000*209 + 1 = 2508098 bytes.
    ASSERT_EQ(bytes.size(), 97u + n * 209u + 1);
    EXPECT_TRUE(ReadFileBytes(dir.File("bulk.dbf")) == bytes);
    EXPECT_GT(plain.writes, 3 * n);
    // created, each block and the header after it, the record changed after its block was written, the end mark
    EXPECT_EQ(bulk.writes, 1 + 2 * 3 + 1 + 1);

    CountingFileOps reads;
    DBF table(dir.File("bulk.dbf"), DbfAccess::kReadOnly, reads);
    table.set_bulk(true);
    ASSERT_TRUE(table.open());
    const int afterOpen = reads.reads;
    CHARACTER text;
    int32_t number = 0;
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(table.current_record(), i);
        ASSERT_TRUE(table.get_char("TEXT", text) && table.get_long("NUM", number));
        ASSERT_EQ(text.str(), "запись "_cp + std::to_string(i) + std::string(200 - 7 - std::to_string(i).size(), ' '));
        // Records 500 and 1000 hold 5000 and 10000 from the rewrites; all others hold -i.
        ASSERT_EQ(number, i == 500 || i == 1000 ? i * 10 : -i);
        if (i < n) {
            ASSERT_TRUE(table.skip(1));
        }
    }
    EXPECT_FALSE(table.skip(1));
    // ceil(12000/5017) = 3 blocks; open read the first, so skips read 2.
    EXPECT_EQ(reads.reads - afterOpen, (n + perBlock - 1) / perBlock - 1);  // open read the first block
}

// A table of no fields may declare records of no bytes; gathering one such
// record a block at a time, or writing it there, copied to a block that was
// never allocated.
TEST(Dbf, BulkAppendOfRecordsOfNoBytesWritesWhatThePlainOneWrites) {
    std::string bytes = TableBytes({}, {}, "");
    // A table with no fields, whose records are set to 0 bytes long.
    bytes[10] = bytes[11] = 0;
    TempDir dir;
    for (bool bulk : {false, true}) {
        const std::string path = dir.File(bulk ? "bulk.dbf" : "plain.dbf");
        WriteFileBytes(path, bytes);
        DBF table(path, DbfAccess::kReadWrite);
        table.set_bulk(bulk);
        ASSERT_TRUE(table.open());
        EXPECT_TRUE(table.append_blank());
        EXPECT_TRUE(table.write_buffer());
        // Both modes count the appended record and, as checked after the loop, write the same
        // bytes.
        EXPECT_EQ(table.record_count(), 1u);
        EXPECT_TRUE(table.close());
    }
    EXPECT_EQ(ReadFileBytes(dir.File("bulk.dbf")), ReadFileBytes(dir.File("plain.dbf")));
}

TEST(Dbf, BulkReadingOfACutFileFailsAtTheSameRecordForTheSameReason) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    WriteCutTable(path);
    for (bool bulk : {false, true}) {
        DBF table(path, DbfAccess::kReadOnly);
        table.set_bulk(bulk);
        ASSERT_TRUE(table.open());
        EXPECT_TRUE(table.skip(1));
        // Bulk mode stops at record 3 with the same message and position as plain reading.
        EXPECT_FALSE(table.skip(1));
        EXPECT_EQ(table.last_error(), 1);
        EXPECT_EQ(cp1251::ToUtf8(table.error_text()), "запись 3 не читается: 3 байт из 5");
        EXPECT_EQ(table.current_record(), 2);
    }
}

TEST(Dbf, FailedWritesAreReported) {
    TempDir dir;
    const std::string path = dir.File("t.dbf");
    CreateSmall(path);
    {
        DBF readOnly(path, DbfAccess::kReadOnly);
        ASSERT_TRUE(readOnly.open());
        // A read-only table refuses to append and keeps its count of 0.
        EXPECT_FALSE(readOnly.append_blank());
        EXPECT_EQ(readOnly.last_error(), 1);
        EXPECT_EQ(readOnly.record_count(), 0u);
    }
    FailingFileOps ops(17 + 10);  // the record, then half of the header
    DBF table(path, DbfAccess::kReadWrite, ops);
    ASSERT_TRUE(table.open());
    // The 17-byte record fits the budget, but the header write does not, so the append fails and
    // the count stays 0.
    EXPECT_FALSE(table.append_blank());
    EXPECT_EQ(table.last_error(), 1);
    EXPECT_EQ(table.record_count(), 0u);
    DBF closed(path, DbfAccess::kReadWrite);
    // A table that was never opened reports error 2, unlike the 1 given for input/output failures.
    EXPECT_FALSE(closed.write_buffer());
    EXPECT_EQ(closed.last_error(), 2);
    EXPECT_FALSE(closed.go_to(1));
    EXPECT_EQ(closed.last_error(), 2);
}

}  // namespace
