#pragma once
// Addresses and keys copied out of a spreadsheet: one line per address, four
// cells separated by tabs (the address as the program writes it, then three
// key cells), each line ended by a line feed. A key cell is empty, one name
// of the named-key table, or up to three spaced keys separated by blanks.
// Texts are CP1251.

#include <string>
#include <string_view>
#include <vector>

#include "clipboard_text.h"
#include "records.h"

class DuplicateIndex;

// A door key the users call by a short name instead of typing it.
struct NamedKey {
    std::string name;  // CP1251
    std::string code;  // spaced, "XX HH HH HH HH HH HH HH"
};
// 16 entries: кл00 to кл09, кл0a, кл0b, кл0c (Latin letters), then кл0а, кл0с,
// кл0в (Cyrillic, as typed on the Russian layout) with the codes of кл0a,
// кл0c and кл0b.
const std::vector<NamedKey>& NamedKeys();

// Adds the lines' addresses with their keys; an address whose three key
// cells name no key is added with the key "0000000000000000". Duplicates are
// reported and skipped. A line without exactly four cells is a fault that
// stops the import (what came before it stays). Cells are read as their
// tabs come, so a last line without its line feed adds the keys of its
// second and third cells only.
bool ImportSpreadsheetText(DatabaseModel& model, std::string_view text, TextFault* fault = nullptr);

// "Street House/Corpus-Entrance", "Street House-Entrance" or "Street House"
// into the row's address fields: the street is what comes before the first
// digit; a "/" without a "-" after it makes the number after it the entrance;
// a cell without digits is all house.
void ParseAddressCell(std::string_view cell, BaseRecord& row);

// Appends a row with the address of `row` for a named key or for each of up
// to three spaced keys in the cell (the row's KeyHex and Report are set on
// the way); keys get their check byte. True when a row was added. A key
// whose row is there already is reported and skipped. Without an index the
// duplicates are searched for in Rows.
bool ParseKeyCell(DatabaseModel& model, std::string_view cell, BaseRecord& row, DuplicateIndex* index = nullptr);
