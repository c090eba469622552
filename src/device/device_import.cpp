/*
 * Gives the keys read from a device a made-up address that does not clash with the model, then
 * appends them as rows. ImportLetter builds a DuplicateIndex over the current rows and tries
 * letters from 'A' upward until no key, named under that letter, is already there with the same
 * address and key. ImportDeviceKeys calls it first, builds its own index, and then names,
 * normalizes, corrects and de-duplicates each key in order.
 */
#include "device_import.h"

#include "duplicate_index.h"
#include "key_text.h"
#include "text_helpers.h"

namespace {

constexpr unsigned char kFirstLetter = 'A';
// The letter search stops at this value, so 0xFF is the last letter that can be returned.
constexpr unsigned char kLastLetter = 0xFF;

BaseRecord NamedKey(const BaseRecord& key, char letter, int i, int n) {
    BaseRecord row = key;
    row.Street = ImportedKeyStreet(letter, i, n);
    row.House.clear();
    row.Entrance = 0;
    return row;
}

}  // namespace

std::string ImportedKeyStreet(char letter, int i, int n) {
    // The number is i + 1, padded with '0' to the digit count of n. For example, letter 'A' with i
    // = 4 and n = 12 gives width 2 and "A05".
    return std::string(1, letter) + PadLeft(std::to_string(i + 1), static_cast<int>(std::to_string(n).size()), '0');
}

char ImportLetter(const DatabaseModel& model, const std::vector<BaseRecord>& keys) {
    DuplicateIndex index(model.Rows);
    const int n = static_cast<int>(keys.size());
    unsigned char letter = kFirstLetter;
    // The last character stands whatever it meets: the names run out there.
    for (int i = 0; i < n && letter < kLastLetter; ++i) {
        // A single key that matches is enough to rule out the whole letter.
        if (index.Contains(NamedKey(keys[static_cast<std::size_t>(i)], static_cast<char>(letter), i, n))) {
            ++letter;
            // Set to -1 so that the ++i restarts the scan at key 0: every key must pass again
            // under the new letter.
            i = -1;
        }
    }
    // If the loop stopped at kLastLetter, 0xFF comes back even when it still collides.
    return static_cast<char>(letter);
}

int ImportDeviceKeys(DatabaseModel& model, const std::vector<BaseRecord>& keys) {
    const char letter = ImportLetter(model, keys);
    const int n = static_cast<int>(keys.size());
    DuplicateIndex index(model.Rows);
    int imported = 0;
    for (int i = 0; i < n; ++i) {
        BaseRecord row = NamedKey(keys[static_cast<std::size_t>(i)], letter, i, n);
        // A key whose text does not normalize is dropped and is not counted in the result.
        if (!NormalizeKeyText(row.KeyHex)) continue;
        // The check byte is recomputed before the duplicate test, so that test sees the corrected
        // key.
        SetKeyCrc(row.KeyHex, false);
        if (model.IsDuplicateRow(row, false, index)) continue;
        model.Rows.push_back(row);
        ++imported;
    }
    return imported;
}
