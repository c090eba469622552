#pragma once
// The text formats rows travel in between database windows and other
// programs: fields separated by a tab, every line (the last too) ended by a
// line feed. Address text "street, house, corpus, entrance, key, comment,
// default flag" moves addresses with their keys; key text "key, comment"
// moves keys from one address to another; the address list "street, house,
// corpus, entrance" is for other programs only. Texts are CP1251.

#include <string>
#include <string_view>
#include <vector>

#include "records.h"

// Where a text went wrong, for a message that names it.
struct TextFault {
    int line = 0;        // from 1
    std::string reason;  // CP1251
};

// For each selected line of `addressLines` (copies with the Number of a row
// of model.Rows), in their order: with keys, the address text of every row
// of that address in Rows order (rows the filters hide included); without,
// its address-list line. Lines whose row is gone give nothing.
std::string CopyAddressesText(const DatabaseModel& model, const std::vector<BaseRecord>& addressLines, bool withKeys);
// For each of `keyLines` in order: the key text of every row with the same
// address and key (normally the row itself).
std::string CopyKeysText(const DatabaseModel& model, const std::vector<BaseRecord>& keyLines);

// Reads address text: each line needs exactly six tabs and its line feed; the
// key field must be a complete key (stored as 16 digits, its check byte as
// written); numbers that are not integers read as 0, the flag "1\r" too.
// Unless `checkOnly`, each line is appended to Rows unless it is a duplicate
// (reported, skipped); a fault stops the reading, the lines before it stay.
// Check only adds nothing and says whether the whole text is well formed.
// A last line with six tabs and no line feed is dropped; a blank last line
// is a fault; the empty text succeeds.
bool ParseAddressText(DatabaseModel& model, std::string_view text, bool checkOnly, TextFault* fault = nullptr);

// Reads key text under the address of `address`: each line needs exactly one
// tab, a complete key before it, and its line feed. Rows are added as by
// ParseAddressText, never as default keys; the comment keeps a carriage
// return before the line feed.
bool ParseKeyText(DatabaseModel& model, std::string_view text, const BaseRecord& address, bool checkOnly,
                  TextFault* fault = nullptr);
