/*
 * Reads tab-separated text, one address per line in four cells, into rows of a DatabaseModel.
 * ImportSpreadsheetText splits each line at tabs: ParseAddressCell fills the street, house, corpus
 * and entrance of a shared row, and ReadKeyCell reads each of the other three cells, either by a
 * key name from NamedKeys or as up to three spaced keys. AddKey gives each key its check byte,
 * tests it for a duplicate through a DuplicateIndex of the model's rows and appends a copy of the
 * row. The row is reset only at the end of a line, so the address cell must come before the key
 * cells.
 */
#include "spreadsheet_import.h"

#include "Cp1251.h"
#include "duplicate_index.h"
#include "key_text.h"
#include "text_helpers.h"

using namespace cp1251_literals;

const std::vector<NamedKey>& NamedKeys() {
    // Codes of the field: the family code 01 last, the check byte first.
    static const std::vector<NamedKey> keys = {
        {"кл00"_cp, "91 00 00 00 2D 8A 01 01"}, {"кл01"_cp, "A9 00 00 0B F3 A9 11 01"},
        {"кл02"_cp, "97 00 00 11 D5 C4 72 01"}, {"кл03"_cp, "D6 00 00 1A 6E 3C 05 01"},
        {"кл04"_cp, "92 00 00 24 6B 9D 18 01"}, {"кл05"_cp, "66 00 00 2E 7F 0A 33 01"},
        {"кл06"_cp, "4D 00 00 38 C4 E1 57 01"}, {"кл07"_cp, "8A 00 00 4F 19 B2 6C 01"},
        {"кл08"_cp, "FE 00 00 53 A7 D8 0E 01"}, {"кл09"_cp, "43 00 00 5D 2E 44 91 01"},
        {"кл0a"_cp, "7E 00 00 67 1B C3 A0 01"}, {"кл0b"_cp, "FF 00 00 70 D8 6F 2B 01"},
        {"кл0c"_cp, "F9 00 00 7B 4A 15 E9 01"}, {"кл0а"_cp, "7E 00 00 67 1B C3 A0 01"},
        {"кл0с"_cp, "F9 00 00 7B 4A 15 E9 01"}, {"кл0в"_cp, "FF 00 00 70 D8 6F 2B 01"},
    };
    return keys;
}

// Everything before the first digit is the street; the rest splits at '/' and '-'. For "Lenina
// 12/3-4" the house is "12", the corpus 3 and the entrance 4; for "Lenina 12-4" the house is "12"
// and the entrance 4; with no separator all of it is the house. A cell with no digit becomes the
// house and leaves Street as it was.
void ParseAddressCell(std::string_view cell, BaseRecord& row) {
    std::size_t digit = 0;
    while (digit < cell.size() && !IsDigitChar(cell[digit])) ++digit;
    if (digit == cell.size()) {
        row.House = TrimText(cell);
        return;
    }
    row.Street = TrimText(cell.substr(0, digit));
    bool slash = false, separator = false;
    std::string collected;
    for (std::size_t i = digit; i < cell.size(); ++i) {
        const char ch = cell[i];
        if (ch == '/') {
            row.House = TrimText(collected);
            slash = separator = true;
        } else if (ch == '-') {
            // A '-' after a '/' ends the corpus; before any '/' it ends the house.
            if (slash)
                row.Corpus = StrToIntDef(collected, 0);
            else
                row.House = TrimText(collected);
            separator = true;
        } else {
            collected += ch;
            continue;
        }
        collected.clear();
    }
    // The digits after the last separator are the entrance.
    if (separator)
        row.Entrance = StrToIntDef(collected, 0);
    else
        row.House = TrimText(collected);
}

namespace {

// The key gets its check byte before the duplicate test, so that a key read
// again is recognised as the row it made the first time.
bool AddKey(DatabaseModel& model, BaseRecord& row, std::string key, DuplicateIndex* index) {
    SetKeyCrc(key, false);
    row.KeyHex = key;
    row.Report.clear();
    if (index ? model.IsDuplicateRow(row, false, *index) : model.IsDuplicateRow(row, false)) return false;
    // The appended copy starts unnumbered and unflagged, while row itself keeps the new KeyHex, so
    // the next key of the line overwrites it.
    BaseRecord added = row;
    added.Number = 0;
    added.Marked = added.Selected = added.KeyDef = false;
    model.Rows.push_back(std::move(added));
    return true;
}

struct CellKeys {
    bool added = false;  // a row was appended
    bool read = false;   // the cell named a key, whether added or there already
};

CellKeys ReadKeyCell(DatabaseModel& model, std::string_view cell, BaseRecord& row, DuplicateIndex* index) {
    CellKeys result;
    const std::string upper = cp1251::ToUpper(cell);
    if (upper.empty()) return result;
    static const std::vector<std::string> upperNames = [] {
        std::vector<std::string> names;
        for (const auto& named : NamedKeys()) names.push_back(cp1251::ToUpper(named.name));
        return names;
    }();
    // A name whose key is added ends the cell at once; a name whose key is already there falls
    // through to the spaced reading below.
    for (std::size_t k = 0; k < upperNames.size(); ++k) {
        if (upper != upperNames[k]) continue;
        const NamedKey& named = NamedKeys()[k];
        std::string key = named.code;
        NormalizeKeyText(key);
        result.read = true;
        if (AddKey(model, row, key, index)) {
            result.added = true;
            return result;
        }
    }
    std::size_t pos = 0;
    // Up to three keys of kSpacedKeyLength characters each, with leading blanks skipped before
    // each one; a piece that does not normalize is passed over without counting as read.
    for (int k = 0; k < 3; ++k) {
        while (pos < cell.size() && cell[pos] == ' ') ++pos;
        std::string key(pos < cell.size() ? cell.substr(pos, kSpacedKeyLength) : std::string_view());
        pos += kSpacedKeyLength;
        if (!NormalizeKeyText(key)) continue;
        result.read = true;
        if (AddKey(model, row, key, index)) result.added = true;
    }
    return result;
}

}  // namespace

bool ParseKeyCell(DatabaseModel& model, std::string_view cell, BaseRecord& row, DuplicateIndex* index) {
    return ReadKeyCell(model, cell, row, index).added;
}

bool ImportSpreadsheetText(DatabaseModel& model, std::string_view text, TextFault* fault) {
    DuplicateIndex index(model.Rows);
    BaseRecord row;
    std::string cell;
    // Keys the line's cells named, added or found there already: an address
    // whose keys are all known is no address without a key.
    int cells = 0, keys = 0, line = 1;
    const auto fail = [&](const std::string& reason) {
        if (fault) *fault = {line, reason};
        return false;
    };
    for (const char ch : text) {
        if (ch == '\t') {
            // cells counts the tabs read so far on this line, so a fifth cell fails the whole
            // import.
            if (cells == 4) return fail("ячеек в строке больше четырёх"_cp);
            ++cells;
            const std::string trimmed = TrimText(cell);
            if (cells == 1)
                ParseAddressCell(trimmed, row);
            else if (cells <= 3)
                keys += ReadKeyCell(model, trimmed, row, &index).read ? 1 : 0;
            cell.clear();
        } else if (ch == '\n') {
            if (cells != 3) return fail("ячеек в строке: "_cp + std::to_string(cells + 1) + ", нужно 4"_cp);
            keys += ReadKeyCell(model, TrimText(cell), row, &index).read ? 1 : 0;
            if (keys == 0) AddKey(model, row, "0000000000000000", &index);  // its check byte is 00 too
            // The row is reset for each line because ParseAddressCell leaves any field that its
            // cell does not name.
            row = BaseRecord();
            cell.clear();
            cells = keys = 0;
            ++line;
        } else {
            cell += ch;
        }
    }
    return true;
}
