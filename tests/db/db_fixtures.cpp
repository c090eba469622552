/*
 * Builds inputs for the table engine and key database tests: rows converted from UTF-8 into
 * CP1251, a text dump for comparing rows, hand-assembled dBASE III file images, and file-operation
 * wrappers that fail or count. TableBytes and KeyRecord together give the exact bytes a saved key
 * database should hold, so tests can compare whole files. FailingFileOps keeps a byte budget that
 * each write draws down, which lets a test choose the byte at which writing starts to fail.
 */
#include "db_fixtures.h"

#include <algorithm>
#include <filesystem>

#include "Cp1251.h"

// Texts are converted from UTF-8 to CP1251, while the key is stored as given. Number, Marked and
// Selected keep the BaseRecord defaults.
BaseRecord Row(const std::string& street, const std::string& house, int32_t corpus, int32_t entrance,
               const std::string& key, bool keyDef, const std::string& report) {
    BaseRecord row;
    row.Street = cp1251::FromUtf8(street);
    row.House = cp1251::FromUtf8(house);
    row.Corpus = corpus;
    row.Entrance = entrance;
    row.KeyHex = key;
    row.KeyDef = keyDef;
    row.Report = cp1251::FromUtf8(report);
    return row;
}

// Each row becomes one '|'-separated line with its texts back in UTF-8, ending with three flag
// letters M, D, S, each '-' when unset.
std::string RowsDump(const std::vector<BaseRecord>& rows) {
    std::string out;
    for (const BaseRecord& r : rows)
        out += std::to_string(r.Number) + "|" + cp1251::ToUtf8(r.Street) + "|" + cp1251::ToUtf8(r.House) + "|" +
               std::to_string(r.Corpus) + "|" + std::to_string(r.Entrance) + "|" + r.KeyHex + "|" +
               cp1251::ToUtf8(r.Report) + "|" + (r.Marked ? "M" : "-") + (r.KeyDef ? "D" : "-") +
               (r.Selected ? "S" : "-") + "\n";
    return out;
}

std::string TableBytes(const std::vector<FieldBytes>& fields, const std::vector<std::string>& records,
                       const std::string& tail) {
    // The record length starts at 1 for the deletion-flag byte before each record's fields, so
    // KeyFields gives 1+128+8+8+8+16+128+1 = 298.
    int recordLength = 1;
    for (const auto& f : fields) recordLength += f.length;
    // The header is 32 bytes, plus 32 per descriptor, plus the 0x0D terminator. For seven key
    // fields that is 32*7+33 = 257.
    const int headerLength = 32 * static_cast<int>(fields.size()) + 33;
    std::string out(32, '\0');
    out[0] = 0x03;
    out[2] = 0x01;
    out[3] = 0x01;
    const auto count = static_cast<uint32_t>(records.size());
    // The record count is written little-endian over bytes 4 to 7, and the two lengths follow the
    // same way in bytes 8-9 and 10-11.
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>(count >> (8 * i));
    out[8] = static_cast<char>(headerLength & 0xFF);
    out[9] = static_cast<char>(headerLength >> 8);
    out[10] = static_cast<char>(recordLength & 0xFF);
    out[11] = static_cast<char>(recordLength >> 8);
    for (const auto& f : fields) {
        std::string d(32, '\0');
        // The name is zero-padded within the descriptor and the type sits at byte 11.
        d.replace(0, f.name.size(), f.name);
        d[11] = f.type;
        d[16] = static_cast<char>(f.length & 0xFF);
        // For C fields, byte 17 takes the high byte of the length, so 300 (0x012C) is stored as
        // 0x2C, 0x01. Other types keep their decimal count there.
        d[17] = static_cast<char>(f.type == 'C' ? f.length >> 8 : f.decimals);
        out += d;
    }
    out += '\x0D';
    // Records are appended exactly as given, so each must already start with its flag byte and be
    // record-length bytes long.
    for (const auto& r : records) out += r;
    return out + tail;
}

const std::vector<FieldBytes>& KeyFields() {
    // These fields come in the stored order the key database expects, giving 298-byte records and
    // a 257-byte header.
    static const std::vector<FieldBytes> fields = {
        {"STREET", 'C', 128}, {"HOUSE", 'C', 8},    {"CORPUS", 'N', 8},  {"ENTRANCE", 'N', 8},
        {"KEY_HEX", 'C', 16}, {"REPORT", 'C', 128}, {"KEY_DEF", 'N', 1},
    };
    return fields;
}

namespace {

std::string Left(const std::string& text, std::size_t width) {
    std::string t = text.substr(0, width);
    // Cuts to width, then pads with spaces on the right; "10а" in CP1251 is 3 bytes, so it becomes
    // that plus five spaces.
    return t + std::string(width - t.size(), ' ');
}
std::string Right(const std::string& text, std::size_t width) {
    // Pads on the left, as numbers are stored: "-2" in width 8 becomes six spaces then "-2".
    return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string KeyRecord(const std::string& street, const std::string& house, const std::string& corpus,
                      const std::string& entrance, const std::string& key, const std::string& report,
                      const std::string& keyDef, char flag) {
    // The flag byte comes first (' ' for a live record, '*' for a deleted one), then the fields in
    // KeyFields order. The key is not converted.
    return std::string(1, flag) + Left(cp1251::FromUtf8(street), 128) + Left(cp1251::FromUtf8(house), 8) +
           Right(corpus, 8) + Right(entrance, 8) + Left(key, 16) + Left(cp1251::FromUtf8(report), 128) +
           Right(keyDef, 1);
}

long FailingFileOps::WriteAt(int fd, const void* data, std::size_t size, int64_t offset) {
    // With budget 27, a 17-byte write passes and leaves 10. A following 32-byte write puts 10
    // bytes in the file and returns 10, and every later write returns -1.
    if (static_cast<long>(size) > budget_) {
        // The part that still fits reaches the file, as on a full disk.
        const long part = budget_ > 0 ? FileOps::WriteAt(fd, data, static_cast<std::size_t>(budget_), offset) : 0;
        budget_ = 0;
        // Returns a short count when some bytes fit, and -1 when none did.
        return part > 0 ? part : -1;
    }
    budget_ -= static_cast<long>(size);
    return FileOps::WriteAt(fd, data, size, offset);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    // Sorting makes comparisons independent of the order the directory lists its entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}
