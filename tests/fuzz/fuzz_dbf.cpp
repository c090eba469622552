// The dBASE engine fed whole files: the header and descriptors read, every
// field of the records looked at by name and by position, the cursor moved,
// a second reader opened, then a record appended and filled. The records are
// read once more a block at a time, and the append is made once more into a
// copy a block at a time: both must give what the one-record way gives.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "dbf.h"
#include "fuzz_support.h"

namespace {

constexpr uint32_t kRecordsLooked = 64;  // enough to reach the end of any small file

void ReadEverything(DBF& table) {
    const int32_t fields = table.field_count();
    FuzzCheck(fields >= 0 && fields <= DBF::kMaxFields, "field count in range");
    FuzzCheck(table.stored_record_count() <= table.record_count(), "stored records within the header's count");
    const uint32_t records = std::min(table.stored_record_count(), kRecordsLooked);
    for (uint32_t r = 1; r <= records; ++r) {
        if (!table.go_to(r)) break;
        for (int i = 1; i <= fields; ++i) {
            std::string name;
            if (!table.field_name(i, name)) continue;
            CHARACTER text;
            int32_t number = 0;
            table.get_char(name, text);
            table.get_long(name, number);
            table.field_type(name);
            table.field_length(name);
            table.field_len(i - 1);
            table.field_decimals(i - 1);
            for (const bool numeric : {false, true}) {
                const int index = table.field_index(name, numeric);
                if (index < 0) continue;
                FuzzCheck(table.char_value(index).size() <= CHARACTER::kCapacity, "field text within its capacity");
                table.long_value(index);
            }
        }
    }
    table.go_to(static_cast<int64_t>(table.record_count()) + 1);
    table.go_to(0);
    table.go_to(1);
    table.skip(1);
    table.skip(-1);
    table.read_buffer();
}

// Whether each record looked at could be read, and the texts of its fields.
std::string RecordTexts(DBF& table) {
    std::string texts;
    const uint32_t records = std::min(table.stored_record_count(), kRecordsLooked);
    for (uint32_t r = 1; r <= records; ++r) {
        texts += table.go_to(r) ? '+' : '-';
        for (int i = 0; i < table.field_count(); ++i) {
            texts += table.char_value(i);
            texts += '\0';
        }
    }
    return texts;
}

// Appends a record filled from `data` and closes the table.
void AppendRecord(DBF& table, const uint8_t* data, std::size_t size) {
    const uint32_t before = table.record_count();
    if (table.append_blank()) {
        std::string name;
        if (table.field_name(1, name)) {
            table.put_char(name, CHARACTER(Bytes(data, std::min<std::size_t>(size, 300))));
            table.put_long(name, static_cast<int32_t>(size));
        }
        table.write_buffer();
        FuzzCheck(table.record_count() == before + 1 || before == UINT32_MAX, "append counts the new record");
    }
    table.close();
}

// The size, the first and the last 64 KB of a file: a header that claims
// billions of records puts an appended one gigabytes in, past a hole.
std::string FileEnds(const std::string& path) {
    constexpr std::streamoff kEnd = 65536;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file.tellg();
    std::string ends = std::to_string(size) + ':';
    for (const std::streamoff from : {std::streamoff{0}, std::max(kEnd, size - kEnd)}) {
        std::string part(static_cast<std::size_t>(std::max<std::streamoff>(0, std::min(kEnd, size - from))), '\0');
        file.seekg(from);
        file.read(part.data(), static_cast<std::streamsize>(part.size()));
        ends += part;
    }
    return ends;
}

// A block of a few records.
constexpr std::size_t kSmallBlock = 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string& path = ScratchFile("table.dbf", data, size);
    {
        DBF table(path, DbfAccess::kReadOnly);
        if (!table.open()) return 0;
        ReadEverything(table);
        DBF reader(path, DbfAccess::kReadOnly);
        if (reader.open_reader(table)) ReadEverything(reader);
        DBF one(path, DbfAccess::kReadOnly), bulk(path, DbfAccess::kReadOnly);
        // Blocks of a few records, so that the reads cross their edges.
        if (one.open() && bulk.open() && bulk.set_bulk(true, kSmallBlock))
            FuzzCheck(RecordTexts(one) == RecordTexts(bulk), "records read a block at a time are the same");
    }
    const std::string& copy = ScratchFile("copy.dbf", data, size);
    DBF table(path, DbfAccess::kReadWrite);
    if (!table.open()) return 0;
    AppendRecord(table, data, size);
    DBF bulk(copy, DbfAccess::kReadWrite);
    if (bulk.open() && bulk.set_bulk(true, kSmallBlock)) {
        AppendRecord(bulk, data, size);
        FuzzCheck(FileEnds(path) == FileEnds(copy), "an append a block at a time writes the same file");
    }
    return 0;
}
