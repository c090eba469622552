/*
 * Builds the clipboard benchmarks' database and pasted texts from rows of MakeRows; the database
 * comes from the shared fixtures, so it is made once per run.
 */
#include "clipboard_texts.h"

#include "address_text.h"
#include "bench_rows.h"
#include "key_text.h"
#include "reporter.h"
#include "spreadsheet_import.h"

const std::vector<BaseRecord>& ClipboardDatabaseRows() {
    return SharedRowFixtures().Rows(kClipboardDatabaseRows, true);
}

namespace {

std::vector<BaseRecord> PastedRows(std::size_t lines) {
    // Seed lines + 1 differs from the database's seed (its size), which gives other rows built the
    // same way.
    std::vector<BaseRecord> rows = MakeRows(lines, lines + 1);
    const auto& database = ClipboardDatabaseRows();
    // Rows 0, 10, 20 and so on are replaced by database rows picked at i * 7919 modulo the
    // database's size.
    for (std::size_t i = 0; i < rows.size(); i += 10) rows[i] = database[(i * 7919) % database.size()];
    return rows;
}

}  // namespace

std::string AddressText(std::size_t lines) {
    std::string text;
    for (const auto& row : PastedRows(lines)) text += AddressTextLine(row);
    return text;
}

std::string SpreadsheetText(std::size_t lines) {
    std::string text;
    const auto& named = NamedKeys();
    std::size_t i = 0;
    for (const auto& row : PastedRows(lines)) {
        text += AddressCaption(row, false) + "\t" + SpaceKeyText(row.KeyHex) + "\t";
        // Every fifth line names a key from NamedKeys, cycling through them; on the other lines
        // that cell stays empty.
        if (i % 5 == 0) text += named[i % named.size()].name;
        text += "\t\r\n";
        ++i;
    }
    return text;
}
