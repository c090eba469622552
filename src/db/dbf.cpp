/*
 * Reads and writes a dBASE table through FileOps. create writes a header, the field descriptors
 * and a 0x0D terminator, then closes again. open reads and checks them, works out each field's
 * offset and loads record 1. Records then pass one at a time through buffer_: the get and put
 * accessors read and fill it by field name, while go_to, write_buffer and append_blank move it to
 * and from the file. In bulk mode block_ stages records: reads fetch many at once, and appends
 * collect records that flush_block writes with the header; close, read_buffer and set_bulk flush
 * first.
 */
#include "dbf.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

#include "Cp1251.h"
#include "text_helpers.h"

using namespace cp1251_literals;

namespace {

constexpr char kTerminator = 0x0D;
constexpr unsigned char kEndMark = 0x1A;
// Large enough that a call costs little beside its bytes, small enough to
// stay in the processor's cache.
constexpr std::size_t kBulkBytes = std::size_t{1} << 20;

// Two bytes, low byte first.
unsigned ReadU16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
void WriteU16(uint8_t* p, unsigned v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// One record between the buffer and a block. A table of no fields may
// declare records of no bytes, and then its block has no storage at all.
void CopyRecord(char* to, const char* from, std::size_t length) {
    if (length > 0) std::memcpy(to, from, length);
}

}  // namespace

uint32_t TableHeader::RecordCount() const {
    // Four bytes, low byte first. The top byte is widened to uint32_t first, so that a byte of
    // 0x80 or more shifted by 24 does not overflow int.
    return recordCount[0] | (recordCount[1] << 8) | (recordCount[2] << 16) | (uint32_t{recordCount[3]} << 24);
}
void TableHeader::SetRecordCount(uint32_t count) {
    for (int i = 0; i < 4; ++i) recordCount[i] = static_cast<uint8_t>(count >> (8 * i));
}
int TableHeader::HeaderLength() const {
    return static_cast<int>(ReadU16(headerLength));
}
void TableHeader::SetHeaderLength(int length) {
    WriteU16(headerLength, static_cast<unsigned>(length));
}
int TableHeader::RecordLength() const {
    return static_cast<int>(ReadU16(recordLength));
}
void TableHeader::SetRecordLength(int length) {
    WriteU16(recordLength, static_cast<unsigned>(length));
}

std::string_view FieldDescriptor::Name() const {
    // A name may fill all its bytes without a zero, so strnlen bounds it.
    return std::string_view(name, strnlen(name, sizeof name));
}
int FieldDescriptor::Length() const {
    // Character fields use the decimals byte as the high byte of a 16-bit length: length 44 with
    // decimals 1 reads as 300, with no decimals.
    return type == 'C' ? length | (decimals << 8) : length;
}
int FieldDescriptor::Decimals() const {
    return type == 'C' ? 0 : decimals;
}

void CHARACTER::assign(const char* data, std::size_t size) {
    // Copies up to kCapacity bytes, stops at the first zero byte, and always ends text_ with a
    // zero.
    std::size_t n = std::min(size, kCapacity);
    const void* zero = std::memchr(data, 0, n);
    if (zero) n = static_cast<std::size_t>(static_cast<const char*>(zero) - data);
    std::memcpy(text_, data, n);
    text_[n] = 0;
}

DBF::DBF(std::string fileName, DbfAccess access, FileOps& ops)
    : file_name_(std::move(fileName)), access_(access), ops_(ops) {}

DBF::~DBF() {
    close();
}

// Keeps the reason for the caller and returns false, so a failing step can return the call
// directly.
bool DBF::fail(DbfError code, std::string reason) {
    last_error_ = code;
    error_text_ = std::move(reason);
    return false;
}

std::string DBF::system_reason(std::string_view what, long result, std::size_t wanted) {
    std::string reason(what);
    // A negative result reports errno, which must still hold the failing call's value; a short
    // count reports the bytes done out of those wanted.
    if (result < 0) return reason + ": " + std::strerror(errno);
    return reason + ": "_cp + std::to_string(result) + " байт из "_cp + std::to_string(wanted);
}

bool DBF::add_field(char type, std::string_view name, uint16_t length, uint8_t decimals) {
    // Fields can be added only while the table is closed and holds fewer than kMaxFields.
    if (open_ || field_count_ >= kMaxFields) return false;
    FieldDescriptor& d = descriptors_[field_count_];
    d = FieldDescriptor();
    // Names longer than 10 bytes are cut; the rest of the name stays as the new descriptor has it.
    std::memcpy(d.name, name.data(), std::min<std::size_t>(name.size(), 10));
    uint16_t stored = length;
    // N keeps its length byte and decimals, and D, L and M get fixed sizes whatever length says.
    // C, and any unknown type stored as C, keep the 16-bit length: type X with length 300 becomes
    // C with bytes 44 and 1.
    switch (type) {
        case 'N':
            d.length = static_cast<uint8_t>(length);
            d.decimals = decimals;
            break;
        case 'D':
            stored = 8;
            break;
        case 'L':
            stored = 1;
            break;
        case 'M':
            stored = 10;
            break;
        case 'C':
            break;
        default:
            type = 'C';
    }
    if (type != 'N') {
        // Sixteen bits across the length and decimal bytes.
        d.length = static_cast<uint8_t>(stored);
        d.decimals = static_cast<uint8_t>(stored >> 8);
    }
    d.type = type;
    ++field_count_;
    return true;
}

int DBF::field_len(int index) const {
    if (field_count_ == 0) return 0;
    // An index out of range reads the first field's length.
    return descriptors_[index >= 0 && index < field_count_ ? index : 0].Length();
}

bool DBF::create() {
    if (open_ || field_count_ == 0) return false;
    // One byte per record comes before the fields, which open places from offset 1.
    long recordLength = 1;
    for (int i = 0; i < field_count_; ++i) recordLength += descriptors_[i].Length();
    if (recordLength > std::numeric_limits<uint16_t>::max())
        return fail(kDbfInputOutput, "длина записи "_cp + std::to_string(recordLength) + " больше 65535"_cp);
    header_ = TableHeader();
    header_.version = 0x03;
    header_.date[1] = 0x01;  // the date of last update is always 1900-01-01
    header_.date[2] = 0x01;
    // 32 bytes of header, 32 per field and the terminator byte: 2 fields give 97.
    header_.SetHeaderLength(32 * field_count_ + 33);
    header_.SetRecordLength(static_cast<int>(recordLength));

    // The structs are written byte for byte, so their layout is the file layout.
    std::string image(reinterpret_cast<const char*>(&header_), sizeof header_);
    image.append(reinterpret_cast<const char*>(descriptors_), sizeof(FieldDescriptor) * field_count_);
    image.push_back(kTerminator);

    // A descriptor still held is let go. create writes through its own descriptor and leaves the
    // table closed, so open must follow.
    if (fd_ >= 0) close();
    const int fd = ops_.Open(file_name_, O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return fail(kDbfInputOutput, "файл не создаётся: "_cp + std::strerror(errno));
    const long written = ops_.WriteAt(fd, image.data(), image.size(), 0);
    // Kept because Close may change errno before the write failure is reported.
    const int writeErrno = errno;
    const bool closed = ops_.Close(fd) == 0;
    // A failed write is reported ahead of a failed close.
    if (written != static_cast<long>(image.size())) {
        errno = writeErrno;
        return fail(kDbfInputOutput, system_reason("заголовок не записан"_cp, written, image.size()));
    }
    if (!closed) return fail(kDbfInputOutput, "файл не закрывается: "_cp + std::strerror(errno));
    return true;
}

bool DBF::refuse_open(std::string reason) {
    // A failed open leaves no descriptor behind.
    ops_.Close(fd_);
    fd_ = -1;
    return fail(kDbfInputOutput, std::move(reason));
}

bool DBF::open() {
    if (open_) return true;
    // A descriptor left from before is reused.
    if (fd_ < 0) fd_ = ops_.Open(file_name_, access_ == DbfAccess::kReadOnly ? O_RDONLY : O_RDWR, 0);
    if (fd_ < 0) return fail(kDbfInputOutput, "файл не открывается: "_cp + std::strerror(errno));
    const long got = ops_.ReadAt(fd_, &header_, sizeof header_, 0);
    if (got != static_cast<long>(sizeof header_))
        return refuse_open(system_reason("заголовок не читается"_cp, got, sizeof header_));

    // The field count the header length implies: 97 gives (97 - 33) / 32 = 2.
    const int declared = (header_.HeaderLength() - 33) / 32;
    int read = 0;
    for (;; ++read) {
        // Slots 0 to 255 have all been read without a terminator.
        if (read == 256) return refuse_open("список полей не кончается байтом 0x0D за 255 полями"_cp);
        FieldDescriptor& slot = descriptors_[read];
        slot = FieldDescriptor();
        // Descriptor slot i follows the 32-byte header at 32 + 32 * i.
        const long n = ops_.ReadAt(fd_, &slot, sizeof slot, 32 + 32 * int64_t{read});
        if (n >= 1 && slot.IsTerminator()) break;  // a short terminator slot is fine
        if (n != static_cast<long>(sizeof slot))
            return refuse_open(
                system_reason("описание поля "_cp + std::to_string(read + 1) + " не читается"_cp, n, sizeof slot));
        // Forces a zero after ten bytes, so Name never reads more than ten.
        slot.name[10] = 0;
    }
    // The terminator must sit where the header length says the list ends.
    if (read != declared)
        return refuse_open("по заголовку полей "_cp + std::to_string(declared) + ", описано "_cp +
                           std::to_string(read));
    // A shorter one would put the first record over the header itself.
    const int least = 32 + 32 * read + 1;
    // Two fields, for example, need a header length of at least 97.
    if (header_.HeaderLength() < least)
        return refuse_open("длина заголовка "_cp + std::to_string(header_.HeaderLength()) + " меньше "_cp +
                           std::to_string(least));
    field_count_ = read;
    names_.clear();
    for (int i = 0; i < field_count_; ++i) names_.push_back(descriptors_[i].Name());

    // Every field must lie inside the record, whatever the header claims.
    offsets_.assign(static_cast<std::size_t>(field_count_), 0);
    // Offsets start after the leading byte. Fields of 10 and 5 bytes get offsets 1 and 11 and end
    // at 16, which fits a record length of 16 but not 15.
    long end = 1;
    for (int i = 0; i < field_count_; ++i) {
        offsets_[static_cast<std::size_t>(i)] = static_cast<int>(end);
        end += descriptors_[i].Length();
        if (end > record_length())
            return refuse_open("поле "_cp + std::to_string(i + 1) + " (" +
                               std::string(names_[static_cast<std::size_t>(i)]) + ") выходит за длину записи "_cp +
                               std::to_string(record_length()));
    }

    // One byte past the record holds a zero, which read_at and write_buffer keep there.
    buffer_.assign(static_cast<std::size_t>(record_length()) + 1, 0);
    open_ = true;
    current_ = 0;
    // An empty table fails this go_to but still opens, with no current record.
    go_to(1);
    return true;
}

bool DBF::open_reader(const DBF& source) {
    if (open_ || fd_ >= 0 || !source.open_) return false;
    // The second descriptor reads the same file; the layout is copied rather than read again, and
    // this reader is always read-only.
    fd_ = ops_.Duplicate(source.fd_);
    if (fd_ < 0) return fail(kDbfInputOutput, "файл не открывается второй раз: "_cp + std::strerror(errno));
    header_ = source.header_;
    std::copy(std::begin(source.descriptors_), std::end(source.descriptors_), descriptors_);
    field_count_ = source.field_count_;
    offsets_ = source.offsets_;
    names_.clear();
    for (int i = 0; i < field_count_; ++i) names_.push_back(descriptors_[i].Name());
    access_ = DbfAccess::kReadOnly;
    buffer_.assign(source.buffer_.size(), 0);
    open_ = true;
    current_ = 0;
    go_to(1);
    return true;
}

bool DBF::close() {
    if (fd_ < 0) return true;
    // Staged appends reach the file before it closes; the block is then dropped.
    bool ok = flush_block();
    blockCount_ = 0;
    if (appended_ && ok) {
        // A table that grew gets the end mark right after its last record.
        const int64_t end = header_length() + int64_t{header_.RecordCount()} * record_length();
        ok = ops_.WriteAt(fd_, &kEndMark, 1, end) == 1;
        if (!ok) fail(kDbfInputOutput, "конец файла не записан: "_cp + std::strerror(errno));
    }
    // A close failure is reported only when nothing failed before, so the first error text stays.
    if (ops_.Close(fd_) != 0 && ok) ok = fail(kDbfInputOutput, "файл не закрывается: "_cp + std::strerror(errno));
    fd_ = -1;
    current_ = 0;
    open_ = false;
    appended_ = false;
    return ok;
}

int DBF::header_length() const {
    return header_.HeaderLength();
}
int DBF::record_length() const {
    return header_.RecordLength();
}

uint32_t DBF::record_count() const {
    return open_ ? header_.RecordCount() : 0;
}

int32_t DBF::field_count() const {
    return open_ ? field_count_ : 0;
}

uint32_t DBF::stored_record_count() const {
    if (!open_ || record_length() == 0) return 0;
    const int64_t size = ops_.Size(fd_);
    if (size <= header_length()) return 0;
    // Counts the records wholly present in the file, never more than the header claims: header
    // length 97, record length 16 and a size of 150 give 3.
    const int64_t whole = (size - header_length()) / record_length();
    return static_cast<uint32_t>(std::min<int64_t>(whole, header_.RecordCount()));
}

bool DBF::read_at(int64_t offset) {
    if (!open_ || fd_ < 0 || buffer_.empty()) return fail(kDbfNotOpen, "таблица не открыта"_cp);
    const auto length = static_cast<std::size_t>(record_length());
    const long got = ops_.ReadAt(fd_, buffer_.data(), length, offset);
    if (got != static_cast<long>(length)) {
        // Turns the offset back into a record number for the message.
        const int64_t record = (offset - header_length()) / std::max(record_length(), 1) + 1;
        return fail(kDbfInputOutput,
                    system_reason("запись "_cp + std::to_string(record) + " не читается"_cp, got, length));
    }
    buffer_[length] = 0;
    return true;
}

int64_t DBF::record_offset(int64_t n) const {
    return header_length() + (n - 1) * record_length();
}

bool DBF::go_to(int64_t n) {
    if (fd_ < 0) return fail(kDbfNotOpen, "таблица не открыта"_cp);
    // Out of range returns false with no error text and leaves the current record as it was.
    if (n < 1 || n > header_.RecordCount()) return false;
    // In bulk mode reads go through the block; otherwise they go straight to the file.
    if (!(bulk_ && open_ ? bulk_read(n) : read_at(record_offset(n)))) return false;
    current_ = n;
    return true;
}

bool DBF::skip(int32_t k) {
    return go_to(current_ + k);
}

bool DBF::read_buffer() {
    if (current_ < 1) return fail(kDbfNotOpen, "нет текущей записи"_cp);
    if (!flush_block()) return false;
    // Flushes first, so that records staged by appends are on disk before the record is read again
    // from the file.
    return read_at(record_offset(current_));
}

bool DBF::write_buffer() {
    if (!open_ || fd_ < 0 || buffer_.empty() || current_ < 1) return fail(kDbfNotOpen, "нет текущей записи"_cp);
    const auto length = static_cast<std::size_t>(record_length());
    buffer_[length] = 0;
    // When the current record lies in the block: in a block of appends, the staged copy is updated
    // and the file is left to flush_block. A read-ahead block is dropped instead, so later reads
    // do not return the old bytes.
    if (blockCount_ != 0 && current_ >= blockFirst_ && current_ < blockFirst_ + static_cast<int64_t>(blockCount_)) {
        if (blockPending_) {
            CopyRecord(block_.data() + static_cast<std::size_t>(current_ - blockFirst_) * length, buffer_.data(),
                       length);
            return true;
        }
        blockCount_ = 0;  // read ahead, and about to change
    }
    const int64_t offset = record_offset(current_);
    const long written = ops_.WriteAt(fd_, buffer_.data(), length, offset);
    if (written != static_cast<long>(length))
        return fail(kDbfInputOutput,
                    system_reason("запись "_cp + std::to_string(current_) + " не записана"_cp, written, length));
    return true;
}

bool DBF::write_header() {
    // Returns only whether every header byte was written; callers add the error text.
    return ops_.WriteAt(fd_, &header_, sizeof header_, 0) == static_cast<long>(sizeof header_);
}

bool DBF::append_blank() {
    if (!open_ || fd_ < 0) return fail(kDbfNotOpen, "таблица не открыта"_cp);
    const uint32_t count = header_.RecordCount();
    if (count == std::numeric_limits<uint32_t>::max()) return fail(kDbfInputOutput, "записей больше некуда"_cp);
    const auto length = static_cast<std::size_t>(record_length());
    // A blank record is spaces throughout, the leading byte included.
    std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length), ' ');
    buffer_[length] = 0;
    if (bulk_) return bulk_append(count);
    const int64_t offset = header_length() + int64_t{count} * record_length();
    const long written = ops_.WriteAt(fd_, buffer_.data(), length, offset);
    if (written != static_cast<long>(length))
        return fail(kDbfInputOutput,
                    system_reason("запись "_cp + std::to_string(count + 1) + " не записана"_cp, written, length));
    header_.SetRecordCount(count + 1);
    // The record is on disk, but the count rolls back and the previous last record is loaded
    // again; with a count of 0 there is none to load.
    if (!write_header()) {
        const std::string reason = "заголовок не записан: "_cp + std::strerror(errno);
        header_.SetRecordCount(count);
        go_to(count);
        return fail(kDbfInputOutput, reason);
    }
    appended_ = true;
    current_ = count + 1;  // the buffer already holds what was written
    return true;
}

bool DBF::set_bulk(bool on, std::size_t blockBytes) {
    // Staged appends are written before the mode changes; a block size of 0 selects kBulkBytes.
    const bool flushed = flush_block();
    blockCount_ = 0;
    bulk_ = on;
    blockBytes_ = blockBytes > 0 ? blockBytes : kBulkBytes;
    return flushed;
}

std::size_t DBF::block_capacity() const {
    // At least one record per block: 1 MiB and records of 100 bytes give 10485.
    return std::max<std::size_t>(1, blockBytes_ / static_cast<std::size_t>(std::max(record_length(), 1)));
}

bool DBF::bulk_read(int64_t n) {
    const auto length = static_cast<std::size_t>(record_length());
    // A miss flushes any staged appends and reads from record n on, at most up to the last record:
    // with 25 records, n = 20 reads 6.
    if (blockCount_ == 0 || n < blockFirst_ || n >= blockFirst_ + static_cast<int64_t>(blockCount_)) {
        if (!flush_block()) return false;
        const auto records =
            static_cast<std::size_t>(std::min<int64_t>(block_capacity(), int64_t{header_.RecordCount()} - n + 1));
        // The block only grows, so later blocks reuse its storage.
        block_.resize(std::max(block_.size(), records * length));
        const long got = ops_.ReadAt(fd_, block_.data(), records * length, record_offset(n));
        blockFirst_ = n;
        // Only whole records count from a short read.
        blockCount_ = got > 0 ? static_cast<std::size_t>(got) / length : 0;
        // Not even this record: reading it alone says why.
        if (blockCount_ == 0) return read_at(record_offset(n));
    }
    CopyRecord(buffer_.data(), block_.data() + static_cast<std::size_t>(n - blockFirst_) * length, length);
    buffer_[length] = 0;
    return true;
}

bool DBF::bulk_append(uint32_t count) {
    const auto length = static_cast<std::size_t>(record_length());
    // A new block starts when none holds appends or the current one is full; its first record is
    // the one after count.
    if (!blockPending_ || blockCount_ == block_capacity()) {
        if (!flush_block()) return false;
        block_.resize(std::max(block_.size(), block_capacity() * length));
        blockFirst_ = int64_t{count} + 1;
        blockCount_ = 0;
        blockPending_ = true;
    }
    CopyRecord(block_.data() + blockCount_ * length, buffer_.data(), length);
    ++blockCount_;
    // Only the in-memory count grows here; the header reaches the file when the block is flushed.
    header_.SetRecordCount(count + 1);
    appended_ = true;
    current_ = count + 1;
    return true;
}

bool DBF::flush_block() {
    if (!blockPending_) return true;
    // Cleared first, so a failed block is not written again by a later flush; after a success the
    // block stays as a read cache of what was written.
    blockPending_ = false;
    const auto length = static_cast<std::size_t>(record_length());
    const std::size_t size = blockCount_ * length;
    const long written = ops_.WriteAt(fd_, block_.data(), size, record_offset(blockFirst_));
    if (written != static_cast<long>(size)) {
        // The table ends where the file's records end.
        const std::size_t whole = written > 0 ? static_cast<std::size_t>(written) / length : 0;
        const int64_t first = blockFirst_ + static_cast<int64_t>(whole);
        header_.SetRecordCount(static_cast<uint32_t>(first - 1));
        blockCount_ = 0;
        if (current_ >= first) current_ = 0;
        const long part = written < 0 ? written : written - static_cast<long>(whole * length);
        return fail(kDbfInputOutput,
                    system_reason("запись "_cp + std::to_string(first) + " не записана"_cp, part, length));
    }
    if (!write_header()) return fail(kDbfInputOutput, "заголовок не записан: "_cp + std::strerror(errno));
    return true;
}

int DBF::field_index(std::string_view name, bool numeric) const {
    for (int i = 0; i < field_count_; ++i) {
        const FieldDescriptor& d = descriptors_[i];
        if (names_[static_cast<std::size_t>(i)] != name) continue;
        // Character lookups take only C fields, numeric ones only N or F with no decimals; names
        // must match exactly.
        if (numeric ? (d.type == 'N' || d.type == 'F') && d.decimals == 0 : d.type == 'C') return i;
    }
    return -1;
}

std::string_view DBF::char_value(int index) const {
    const char* field = buffer_.data() + offsets_[static_cast<std::size_t>(index)];
    // Capped at kCapacity and cut at the first zero byte; trailing spaces stay.
    std::size_t n = std::min(static_cast<std::size_t>(descriptors_[index].Length()), CHARACTER::kCapacity);
    if (const void* zero = std::memchr(field, 0, n))
        n = static_cast<std::size_t>(static_cast<const char*>(zero) - field);
    return {field, n};
}

int32_t DBF::long_value(int index) const {
    const char* field = buffer_.data() + offsets_[static_cast<std::size_t>(index)];
    // Reads the leading integer of the whole field; a field without digits gives 0.
    return LeadingInteger(std::string_view(field, static_cast<std::size_t>(descriptors_[index].Length())));
}

bool DBF::get_char(std::string_view name, CHARACTER& target) const {
    if (field_count_ == 0 || name.empty() || buffer_.empty()) return false;
    const int i = field_index(name, false);
    // A name that matches no field still returns true and leaves target as it was. False means no
    // fields, an empty name or no buffer.
    if (i >= 0) target = char_value(i);
    return true;
}

bool DBF::put_char(std::string_view name, const CHARACTER& source) {
    if (field_count_ == 0 || name.empty() || buffer_.empty()) return false;
    const int i = field_index(name, false);
    if (i >= 0) set_char(i, source.c_str());
    return true;
}

void DBF::set_char(int index, std::string_view text) {
    const auto length = static_cast<std::size_t>(descriptors_[index].Length());
    // Cut to the field's length, to kCapacity and at the first zero, then padded with spaces to
    // the field's length.
    std::size_t n = std::min({text.size(), CHARACTER::kCapacity, length});
    if (const void* zero = std::memchr(text.data(), 0, n))
        n = static_cast<std::size_t>(static_cast<const char*>(zero) - text.data());
    char* field = buffer_.data() + offsets_[static_cast<std::size_t>(index)];
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', length - n);
}

bool DBF::get_long(std::string_view name, int32_t& target) const {
    if (field_count_ == 0 || name.empty() || buffer_.empty()) return false;
    const int i = field_index(name, true);
    if (i >= 0) target = long_value(i);
    return true;
}

bool DBF::put_long(std::string_view name, int32_t value) {
    if (field_count_ == 0 || name.empty() || buffer_.empty()) return false;
    const int i = field_index(name, true);
    if (i >= 0) set_long(i, value);
    return true;
}

void DBF::set_long(int index, int32_t value) {
    const auto length = static_cast<std::size_t>(descriptors_[index].Length());
    // 16 bytes hold any int32_t in decimal, sign included.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    // The leading characters stay.
    const std::size_t n = std::min(static_cast<std::size_t>(end - digits), length);
    char* field = buffer_.data() + offsets_[static_cast<std::size_t>(index)];
    std::memset(field, ' ', length - n);
    std::memcpy(field + (length - n), digits, n);
}

bool DBF::field_name(int index, std::string& target) const {
    // The index counts from 1 here, unlike in field_decimals.
    if (!open_ || index < 1 || index > field_count_) return false;
    target = std::string(descriptors_[index - 1].Name());
    return true;
}

char DBF::field_type(std::string_view name) const {
    if (!open_) return 0;
    // The first field with the name gives its type; 0 when the table is closed or no field has the
    // name.
    for (int i = 0; i < field_count_; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return descriptors_[i].type;
    return 0;
}

int DBF::field_length(std::string_view name) const {
    if (!open_) return 0;
    for (int i = 0; i < field_count_; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return descriptors_[i].Length();
    return 0;
}

int DBF::field_decimals(int index) const {
    // The index counts from 0; character fields give 0 decimals.
    if (index < 0 || index >= field_count_) return 0;
    return descriptors_[index].Decimals();
}
