#pragma once
// The small database the text parsers add into, and what every row they add
// must be.

#include <cstddef>
#include <string>
#include <vector>

#include "duplicate_index.h"
#include "fuzz_support.h"
#include "key_text.h"
#include "records.h"
#include "reporter.h"
#include "text_helpers.h"

// A few rows, some of which fuzzed texts will meet as duplicates.
inline void FillSmallDatabase(DatabaseModel& model) {
    const char* keys[] = {"0000000000000000", "A900000BF3A91101", "1400000000000001"};
    for (int i = 0; i < 6; ++i) {
        BaseRecord row;
        row.Street = i < 3 ? "Mira" : "\xCC\xE8\xF0\xE0";  // Мира in CP1251
        row.House = std::to_string(1 + i % 2);
        row.Corpus = i % 3 == 2 ? 1 : 0;
        row.Entrance = 2;
        row.KeyHex = keys[i % 3];
        row.KeyDef = i % 3 == 0;
        model.Rows.push_back(row);
    }
    model.RenumberRows();
}

// Rows from `from` on: 16 hexadecimal digits, not marked, not selected,
// Number 0, no two of them the same address and key as any other row; with
// `checkByte` the key's first pair is its check byte.
inline void CheckAddedRows(const DatabaseModel& model, std::size_t from, bool checkByte) {
    for (std::size_t i = from; i < model.Rows.size(); ++i) {
        const BaseRecord& row = model.Rows[i];
        bool hex = row.KeyHex.size() == kKeyDigits;
        for (char c : row.KeyHex) hex = hex && IsHexChar(c) && !(c >= 'a' && c <= 'f');
        FuzzCheck(hex, "an added key is 16 upper-case hexadecimal digits");
        FuzzCheck(row.Number == 0 && !row.Marked && !row.Selected, "an added row is new, unmarked, unselected");
        if (checkByte) {
            std::string checked = row.KeyHex;
            FuzzCheck(SetKeyCrc(checked, false) && checked == row.KeyHex, "an imported key has its check byte");
        }
    }
    std::vector<BaseRecord> earlier;
    DuplicateIndex index(earlier);  // takes in each row as it is appended
    for (std::size_t i = 0; i < model.Rows.size(); ++i) {
        FuzzCheck(i < from || !index.Contains(model.Rows[i]), "no added row repeats an address and key");
        earlier.push_back(model.Rows[i]);
    }
}
