#pragma once
// The changes the editing commands make to the rows, each in one function,
// so that a command's whole change of Rows happens in one place. They act
// on every row of the table, rows hidden by the filters included, and keep
// one default key per address where a change would leave none or two.
// Addresses are given as rows (copies, so that a row of the table may be
// passed): only Street, House, Corpus and Entrance count. Every change goes
// through the edit, row by row as it is made, so that undo takes it back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records.h"
#include "rows_edit.h"

// The address fields of `to` copied into `row`.
void SetAddress(BaseRecord& row, const BaseRecord& to);

// Every row with the address of `from` gets the address of `to`. When `to`
// is an address with rows of its own, the two merge and its default key
// stays the default: the moved rows lose their flags. The number of rows moved.
std::size_t RewriteAddress(RowsEdit& edit, BaseRecord from, BaseRecord to);

// Every row whose street is exactly `from` gets `to`. Addresses that now
// meet one already on `to` merge as in RewriteAddress. The number of rows renamed.
std::size_t RenameStreet(RowsEdit& edit, std::string from, std::string to);

// Removes every row with the address of `address`; the number removed.
std::size_t RemoveAddress(RowsEdit& edit, BaseRecord address);

// Removes the row at `index` (which must exist).
void RemoveRow(RowsEdit& edit, std::size_t index);

// Rows with the address of `address`.
std::size_t CountAddressRows(const std::vector<BaseRecord>& rows, const BaseRecord& address);

// The row at `index` gets this key text and comment; true when either changed.
bool SetKeyAndReport(RowsEdit& edit, std::size_t index, const std::string& key, const std::string& report);

// The row at `index` becomes the one default key of its address. True when a flag changed.
bool SetDefaultKey(RowsEdit& edit, std::size_t index);

// When no row of the address of `address` is its default key, the first one
// (in the order of the rows) becomes it. True when a flag was set.
bool EnsureDefaultKey(RowsEdit& edit, BaseRecord address);
// The same for an address whose rows are known: `positions` (ascending) are all of them.
bool EnsureDefaultAmong(RowsEdit& edit, std::span<const uint32_t> positions);
