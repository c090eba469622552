#pragma once
// A small dBASE III table engine: one file, the header, the field
// descriptors and one record in memory, unbuffered input and output, one
// system call per record read or written; whole-table work can ask for
// blocks of records instead (set_bulk). No indexes, memo files, deletion
// or locking. Operations return true for success; a failure leaves its
// DbfError in last_error() and a reason for people in error_text().
//
// A typed table derives from DBF, holds one member per field (CHARACTER for
// "C", int32_t for "N") and moves them with read_record/write_record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_ops.h"

// The values of last_error().
enum DbfError : int {
    kDbfNoError = 0,
    kDbfInputOutput = 1,  // a read or write failed, or the file's layout is broken
    kDbfNotOpen = 2,      // no file open, or no record buffer
    kDbfNoBuffer = 100,   // the record buffer could not be allocated
};

// The 32 bytes at the start of a table; integers little-endian.
struct TableHeader {
    uint8_t version = 0;           // 0x03
    uint8_t date[3] = {};          // of the last update: year - 1900, month, day
    uint8_t recordCount[4] = {};   // records in the file, as the writer counted them
    uint8_t headerLength[2] = {};  // 32 * fields + 33: where record 1 starts
    uint8_t recordLength[2] = {};  // 1 + the fields' lengths
    uint8_t reserved[20] = {};

    uint32_t RecordCount() const;
    void SetRecordCount(uint32_t count);
    int HeaderLength() const;
    void SetHeaderLength(int length);  // fits 16 bits
    int RecordLength() const;
    void SetRecordLength(int length);  // fits 16 bits
};
static_assert(sizeof(TableHeader) == 32);

// One field descriptor, 32 bytes, as stored after the header. The slot after
// the last one starts with the 0x0D terminator.
struct FieldDescriptor {
    char name[11] = {};       // at most 10 characters, zero-padded; name[10] is always zero
    char type = 0;            // "C", "N", "D", "L" or "M"
    uint8_t address[4] = {};  // data address: not used, zero
    uint8_t length = 0;       // the length; its low byte for "C"
    uint8_t decimals = 0;     // the decimal count; the length's high byte for "C"
    uint8_t reserved[14] = {};

    std::string_view Name() const;
    // Sixteen bits of length and decimals for "C", the length byte alone otherwise.
    int Length() const;
    // 0 for "C", whose decimal byte belongs to the length.
    int Decimals() const;
    bool IsTerminator() const { return static_cast<unsigned char>(name[0]) == 0x0D; }
};
static_assert(sizeof(FieldDescriptor) == 32);

enum class DbfAccess { kReadOnly, kReadWrite };

// A text of at most 256 characters; a longer text keeps its first 256.
class CHARACTER {
public:
    static constexpr std::size_t kCapacity = 256;

    CHARACTER() = default;
    explicit CHARACTER(std::string_view text) { assign(text.data(), text.size()); }
    CHARACTER& operator=(std::string_view text) {
        assign(text.data(), text.size());
        return *this;
    }
    // Stops at a zero byte, as the stored text does.
    void assign(const char* data, std::size_t size);
    std::string str() const { return std::string(text_); }
    const char* c_str() const { return text_; }

private:
    char text_[kCapacity + 1] = {};  // always zero-terminated
};

class DBF {
public:
    // One of the 256 descriptor slots holds the 0x0D terminator.
    static constexpr int kMaxFields = 255;

    DBF(std::string fileName, DbfAccess access, FileOps& ops = SystemFileOps());
    ~DBF();
    DBF(const DBF&) = delete;
    DBF& operator=(const DBF&) = delete;

    // Declares the next field before create(). "C" and unknown letters ("F"
    // included) make a character field; "D", "L", "M" have fixed lengths.
    bool add_field(char type, std::string_view name, uint16_t length, uint8_t decimals);
    // Writes a new table of the declared fields with no records, truncating
    // any file of that name, and closes it again.
    bool create();
    // Reads header and descriptors; refuses a table whose descriptors do not
    // match its header or do not fit its record length. Record 1, when
    // there is one, becomes current.
    bool open();
    // Opens, for reading, the file that `source` has open (that file, even
    // when its name has since been given to another): the same header and
    // fields, a record buffer of its own, record 1 current. For reading
    // another part of the table at the same time, from another thread.
    bool open_reader(const DBF& source);
    // Writes the 0x1A end mark when records were appended. False when that
    // write or closing the file failed.
    bool close();

    bool go_to(int64_t n);  // 1-based
    bool skip(int32_t k);
    // A record of spaces after the last; it becomes current. The record and
    // then the header with the new count are written.
    bool append_blank();
    bool read_buffer();   // the current record again from the file
    bool write_buffer();  // the current record to the file

    // For reading or writing a whole table: go_to and skip take records from
    // a block of about a megabyte read with one call, and appended records
    // are gathered into such a block and written with one call, the header
    // with the new count after it. The file ends up byte for byte as without;
    // a write that fails shows at the append_blank or close that writes its
    // block. Turning it off writes what is gathered (false when that fails).
    // `blockBytes` other than 0 sets a block's size (tests reach block edges
    // with small ones).
    bool set_bulk(bool on, std::size_t blockBytes = 0);

    // By the first field of that name whose type (and for numbers decimal
    // count 0) fits; no fitting field is not a failure.
    bool get_char(std::string_view name, CHARACTER& target) const;
    bool put_char(std::string_view name, const CHARACTER& source);
    bool get_long(std::string_view name, int32_t& target) const;
    bool put_long(std::string_view name, int32_t value);

    // The same by position, for readers that look their fields up once:
    // the 0-based index of the field the by-name access would use, -1 when
    // none fits; then what get_char would copy (up to a zero byte, at most
    // 256 characters) and what get_long would give, from the current record.
    // An index must come from field_index of the open table.
    int field_index(std::string_view name, bool numeric) const;
    std::string_view char_value(int index) const;
    int32_t long_value(int index) const;
    // What put_char of CHARACTER(text) and put_long store, by position.
    void set_char(int index, std::string_view text);
    void set_long(int index, int32_t value);

    int32_t field_count() const;                            // 0 when not open
    uint32_t record_count() const;                          // the header's count; 0 when not open
    bool field_name(int index, std::string& target) const;  // 1-based
    char field_type(std::string_view name) const;           // 0 when none
    int field_length(std::string_view name) const;          // 0 when none
    // 0-based; an index out of range gives field 0's length.
    int field_len(int index) const;
    int last_error() const { return last_error_; }
    // What went wrong at the last failure, for people (CP1251): which record
    // or field, what was wrong, the system's error text. Empty when nothing failed.
    const std::string& error_text() const { return error_text_; }

    // The header as read, for reports.
    int version() const { return header_.version; }
    int header_length() const;
    int record_length() const;
    int field_decimals(int index) const;  // 0-based; 0 for "C" fields
    int64_t current_record() const { return current_; }
    // Records the file really holds, never more than record_count().
    uint32_t stored_record_count() const;

private:
    bool read_at(int64_t offset);
    bool write_header();
    int64_t record_offset(int64_t n) const;
    std::size_t block_capacity() const;  // records in a bulk block
    bool bulk_read(int64_t n);
    bool bulk_append(uint32_t count);
    // Writes the gathered records and then the header; true when none are waiting.
    bool flush_block();
    bool refuse_open(std::string reason);
    // Always false, so that a failing operation ends with `return fail(...)`.
    bool fail(DbfError code, std::string reason);
    // `what` and the system's error text of a call that returned `result`.
    static std::string system_reason(std::string_view what, long result, std::size_t wanted);

    TableHeader header_;
    FieldDescriptor descriptors_[256];
    std::vector<int> offsets_;             // of each field in the record; fit the record length
    std::vector<std::string_view> names_;  // of each field, into descriptors_; set by open
    int32_t field_count_ = 0;
    int64_t current_ = 0;  // 1-based; 0 when none
    int fd_ = -1;
    bool open_ = false;
    int last_error_ = kDbfNoError;
    std::string error_text_;
    bool appended_ = false;
    std::string file_name_;
    DbfAccess access_;
    std::vector<char> buffer_;  // record length + 1, zero-terminated
    FileOps& ops_;

    bool bulk_ = false;
    std::size_t blockBytes_ = 0;  // set with bulk_
    std::vector<char> block_;     // whole records: read ahead, or appended and not yet written
    int64_t blockFirst_ = 0;      // the number of block_'s first record
    std::size_t blockCount_ = 0;  // records in block_; 0 when it holds none
    bool blockPending_ = false;   // block_ holds appended records the file lacks; they end the table
};

// A table with its fields as members: `Table` provides read_record(), which
// copies the current record into them; moving the cursor refills them.
template <class Table>
class TypedDbf : public DBF {
public:
    using DBF::DBF;

    bool go_top() {
        if (!go_to(1)) return false;
        static_cast<Table*>(this)->read_record();
        return true;
    }
    bool skip(int32_t k) {
        if (!DBF::skip(k)) return false;
        static_cast<Table*>(this)->read_record();
        return true;
    }
};
