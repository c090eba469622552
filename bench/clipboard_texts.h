#pragma once
// The database and the clipboard texts of the clipboard benchmarks.

#include <cstddef>
#include <string>
#include <vector>

#include "records.h"

inline constexpr std::size_t kClipboardDatabaseRows = 100000;

// 100 000 realistic rows in the program's order, one default per address.
const std::vector<BaseRecord>& ClipboardDatabaseRows();

// `lines` lines of other addresses and keys on the same streets, every tenth
// one a row the database has already (a duplicate): as address text, and as
// a spreadsheet gives it ("Street House/Corpus-Entrance", a spaced key, a
// named key on every fifth line, an empty cell; CR LF line ends).
std::string AddressText(std::size_t lines);
std::string SpreadsheetText(std::size_t lines);
