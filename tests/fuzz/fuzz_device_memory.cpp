// What the program makes of a device's 1024-byte memory: the image file the
// emulated device loads, the cells and the report text a whole read gives,
// the keys up to the first blank cell, their check and their import into a
// database.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "Cp1251.h"
#include "Orb31Emulator.h"
#include "device_import.h"
#include "device_memory.h"
#include "fuzz_model.h"
#include "fuzz_support.h"
#include "key_text.h"
#include "reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The input as an image file: only exactly 1024 bytes are taken.
    Orb31Emulator device;
    const auto status = device.LoadImage(ScratchFile("memory.bin", data, size));
    FuzzCheck((status == Orb31Emulator::ImageStatus::Loaded) == (size == kMemoryBytes), "only a 1024-byte image loads");

    // The input as the memory, cut or filled up with blank bytes.
    std::array<uint8_t, kMemoryBytes> image;
    image.fill(0xFF);
    std::copy_n(data, std::min<std::size_t>(size, kMemoryBytes), image.begin());
    if (status == Orb31Emulator::ImageStatus::Loaded)
        FuzzCheck(std::equal(image.begin(), image.end(), device.Contents().begin()), "the image loads as it is");

    std::vector<BaseRecord> cells;
    std::string report;
    ReadImage(image, cells, report);
    FuzzCheck(cells.size() == kDeviceCells, "100 cells");
    FuzzCheck(report.size() <= kReportAreaSize && report.find('\0') == std::string::npos, "report text in its area");
    cp1251::ToUtf8(report);

    const std::vector<BaseRecord> keys = KeysFromCells(cells);
    FuzzCheck(keys.size() <= kDeviceKeyCells, "at most 99 keys");
    for (const auto& key : keys) FuzzCheck(key.KeyHex.size() == kKeyDigits && key.KeyHex != kBlankKey, "a key");
    const int faulty = FirstFaultyKey(keys);
    FuzzCheck(faulty >= -1 && faulty < static_cast<int>(keys.size()), "a fault names a key read");
    for (int i = 0; i < (faulty < 0 ? static_cast<int>(keys.size()) : faulty); ++i) {
        std::string checked = keys[static_cast<std::size_t>(i)].KeyHex;
        FuzzCheck(SetKeyCrc(checked, false) && checked == keys[static_cast<std::size_t>(i)].KeyHex,
                  "keys before the fault are sound");
    }
    if (faulty >= 0) KeyCrcFaultText(faulty + 1, keys[static_cast<std::size_t>(faulty)].KeyHex);

    // The keys imported into a database, twice. A second import names its keys
    // with the next letter when one of them meets its row of the first; the
    // names are tested with the keys as read, so keys that all failed the
    // check meet nothing and come in as duplicates, which are skipped.
    NullReporter reporter;
    DatabaseModel model(reporter);
    const int first = ImportDeviceKeys(model, keys);
    FuzzCheck(first == static_cast<int>(keys.size()) && model.Rows.size() == keys.size(), "every key read comes in");
    const int second = ImportDeviceKeys(model, keys);
    FuzzCheck(second == first || (second == 0 && faulty == 0), "a second import comes in beside the first");
    CheckAddedRows(model, 0, true);
    return 0;
}
