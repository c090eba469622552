/*
 * Translates between entry lists and the device's memory image. On the write side, WriteCellList,
 * ClearCellList, ReportBytes and ClearReportBytes build what is written to the device. On the read
 * side, ReadImage turns the 1024 bytes into 100 cells and a report text, KeysFromCells takes the
 * keys from those cells, and FirstFaultyKey checks them. For verification, FirstDifferentCell
 * compares a written cell list with one read back; SameKeys and DifferentCellText build on it, and
 * DifferentReadsText compares two whole reads.
 */
#include "device_memory.h"

#include <algorithm>

#include "Cp1251.h"
#include "key_text.h"

using namespace cp1251_literals;

BaseRecord BlankEntry() {
    BaseRecord blank;
    blank.KeyHex = std::string(kBlankKey);
    return blank;
}

std::vector<BaseRecord> WriteCellList(const std::vector<BaseRecord>& entries) {
    // Cell 0 always goes first and always blank, so entry k lands in cell k.
    std::vector<BaseRecord> cells{BlankEntry()};
    const std::size_t keys = std::min<std::size_t>(entries.size(), kDeviceKeyCells);
    cells.insert(cells.end(), entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(keys));
    // Example: 5 entries give 7 cells (blank, 5 keys, blank). 99 entries give 100 cells with no
    // closing blank. 120 entries are cut to 99.
    if (keys < kDeviceKeyCells) cells.push_back(BlankEntry());
    return cells;
}

std::vector<BaseRecord> ClearCellList() {
    return std::vector<BaseRecord>(kDeviceCells, BlankEntry());
}

std::vector<int> ReportBytes(std::string_view text) {
    const std::string_view kept = text.substr(0, kReportAreaSize);
    std::vector<int> bytes;
    for (char c : kept) bytes.push_back(static_cast<unsigned char>(c));
    // Only a text shorter than 224 gets the 0 terminator; a text of exactly 224 fills the area.
    if (bytes.size() < kReportAreaSize) bytes.push_back(0);
    return bytes;
}

std::vector<int> ClearReportBytes() {
    return std::vector<int>(kReportAreaSize, 0);
}

std::string CellKeyText(std::span<const std::uint8_t, kCellBytes> bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // High nibble first, so byte 0x3A becomes "3A" and the text keeps memory order.
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

std::string ReportTextOfBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Bytes past 224 are never looked at, and the text ends at the first 0 byte.
    for (const std::uint8_t byte : bytes.first(std::min<std::size_t>(bytes.size(), kReportAreaSize))) {
        if (byte == 0) break;
        text += static_cast<char>(byte);
    }
    return text;
}

void ReadImage(std::span<const std::uint8_t, kMemoryBytes> image, std::vector<BaseRecord>& cells, std::string& report) {
    cells.clear();
    for (int c = 0; c < kDeviceCells; ++c) {
        BaseRecord cell;
        // Cell c starts at byte 8c, so the 100 cells take bytes 0..799 and end where the report
        // area begins.
        cell.KeyHex = CellKeyText(image.subspan(static_cast<std::size_t>(c) * kCellBytes).first<kCellBytes>());
        cells.push_back(std::move(cell));
    }
    report = ReportTextOfBytes(image.subspan(kReportAreaStart));
}

bool SameKeys(const std::vector<BaseRecord>& written, const std::vector<BaseRecord>& readBack) {
    // The size test is needed because FirstDifferentCell ignores any extra cells read back.
    return readBack.size() == written.size() && FirstDifferentCell(written, readBack) < 0;
}

int FirstDifferentCell(const std::vector<BaseRecord>& written, const std::vector<BaseRecord>& readBack) {
    for (std::size_t i = 0; i < written.size(); ++i)
        if (i >= readBack.size() || readBack[i].KeyHex != written[i].KeyHex) return static_cast<int>(i);
    return -1;
}

std::string DifferentCellText(int cell, const std::vector<BaseRecord>& written,
                              const std::vector<BaseRecord>& readBack) {
    const auto at = static_cast<std::size_t>(cell);
    // Shows "нет" when the read-back list has no cell at that position.
    const std::string read = at < readBack.size() ? "["_cp + SpaceKeyText(readBack[at].KeyHex) + "]" : "нет"_cp;
    return "ячейка "_cp + std::to_string(cell) + ": записано ["_cp + SpaceKeyText(written[at].KeyHex) +
           "], прочитано "_cp + read;
}

std::string DifferentReadsText(const std::vector<BaseRecord>& cells, const std::string& text,
                               const std::vector<BaseRecord>& again, const std::string& againText) {
    if (const int cell = FirstDifferentCell(cells, again); cell >= 0 || again.size() != cells.size()) {
        // When the shared cells agree but the second read is longer, the position reported is
        // cells.size(), and only the second read's key is shown.
        const auto at = static_cast<std::size_t>(cell >= 0 ? cell : static_cast<int>(cells.size()));
        return "два чтения разошлись: ячейка "_cp + std::to_string(at) + " [" +
               (at < cells.size() ? SpaceKeyText(cells[at].KeyHex) : std::string()) + "] и [" +
               (at < again.size() ? SpaceKeyText(again[at].KeyHex) : std::string()) + "]";
    }
    if (text == againText) return {};
    const auto mismatch = std::mismatch(text.begin(), text.end(), againText.begin(), againText.end());
    // The position is 1-based. If text is a prefix of againText, it is text.size() + 1.
    return "два чтения разошлись: текст, символ "_cp + std::to_string(mismatch.first - text.begin() + 1);
}

std::vector<BaseRecord> KeysFromCells(const std::vector<BaseRecord>& cells) {
    std::vector<BaseRecord> keys;
    // Starts at 1 to skip cell 0, and stops at the first blank cell or at the end of the list.
    for (std::size_t i = 1; i < cells.size() && cells[i].KeyHex != kBlankKey; ++i) keys.push_back(cells[i]);
    return keys;
}

int FirstFaultyKey(const std::vector<BaseRecord>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string checked = keys[i].KeyHex;
        // The copy gets a recomputed check byte. The key is faulty when that fails or when the
        // first two hex digits change. Example: a stored pair that differs from the computed one.
        if (!SetKeyCrc(checked, false) || checked.compare(0, 2, keys[i].KeyHex, 0, 2) != 0) return static_cast<int>(i);
    }
    return -1;
}

std::string KeyCrcFaultText(int number, const std::string& key) {
    return "Возможна ошибка при чтении памяти прибора!\nОшибка CRC в ключе №: "_cp + std::to_string(number) + "  [" +
           SpaceKeyText(key) + "]";
}
