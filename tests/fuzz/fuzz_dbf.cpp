// The dBASE engine fed whole files: the header and descriptors read, every
// field of the records looked at by name and by position, the cursor moved,
// a second reader opened, then a record appended and filled.
#include <algorithm>
#include <cstdint>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string& path = ScratchFile("table.dbf", data, size);
    {
        DBF table(path, DbfAccess::kReadOnly);
        if (!table.open()) return 0;
        ReadEverything(table);
        DBF reader(path, DbfAccess::kReadOnly);
        if (reader.open_reader(table)) ReadEverything(reader);
    }
    DBF table(path, DbfAccess::kReadWrite);
    if (!table.open()) return 0;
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
    return 0;
}
