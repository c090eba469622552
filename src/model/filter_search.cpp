/*
 * Builds the address list's row filter as a closure, collects rows through the mark of their
 * address line, and searches key text forward through Rows.
 */
#include "filter_search.h"

#include <unordered_set>

#include "Cp1251.h"
#include "key_text.h"
#include "text_helpers.h"

DatabaseViews::RowFilter MakeRowFilter(const FilterState& state) {
    // With both filters off the empty function tells Build that every row passes.
    if (!state.marksOnly && !state.streetsOn) return {};
    // Rows of one street stand together: each street is matched once in a row.
    struct LastStreet {
        std::string text;
        bool known = false;
        bool passes = false;
    };
    // The needle is lowered once here; the lambda is mutable because it caches the last street and
    // its verdict, so streets A, A, B cost two matches.
    return [marksOnly = state.marksOnly, streetsOn = state.streetsOn, needle = cp1251::ToLower(state.streetText),
            last = LastStreet{}](const BaseRecord& row) mutable {
        // The mark test comes first, so unmarked rows neither match nor touch the cache.
        if (marksOnly && !row.Marked) return false;
        if (!streetsOn) return true;
        if (!last.known || last.text != row.Street) {
            last = {row.Street, true, ContainsLowered(row.Street, needle)};
        }
        return last.passes;
    };
}

std::vector<uint32_t> RowsOfLines(const DatabaseModel& model, const DatabaseViews& views, bool marked) {
    struct Hash {
        std::size_t operator()(const BaseRecord* row) const { return static_cast<std::size_t>(AddressHash(*row)); }
    };
    struct Same {
        bool operator()(const BaseRecord* a, const BaseRecord* b) const { return SameAddress(*a, *b); }
    };
    std::unordered_set<const BaseRecord*, Hash, Same> chosen;
    for (std::size_t line = 0; line < views.AddressCount(); ++line) {
        const BaseRecord& row = views.AddressRow(line);
        // Entries are keyed by address through the hash and equality above, so any row of Rows
        // with that address finds its line's entry.
        if (row.Marked == marked) chosen.insert(&row);
    }
    std::vector<uint32_t> positions;
    if (chosen.empty()) return positions;
    const std::vector<BaseRecord>& rows = model.Rows;
    bool taken = false;
    // Every row of Rows is scanned, filtered out or not; taken carries over along a run of one
    // address.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows of one address mostly follow each other: one look-up per run.
        if (i == 0 || !SameAddress(rows[i], rows[i - 1])) taken = chosen.contains(&rows[i]);
        if (taken) positions.push_back(static_cast<uint32_t>(i));
    }
    return positions;
}

int FindNextKeyLine(const DatabaseModel& model, const DatabaseViews& views, std::size_t from,
                    std::string_view loweredText) {
    const std::vector<BaseRecord>& rows = model.Rows;
    for (std::size_t i = from; i < rows.size(); ++i) {
        if (!SpacedKeyContains(rows[i].KeyHex, loweredText)) continue;
        // A matching row whose address shows on no line is passed over and the scan goes on.
        const int line = views.LineOf(rows[i]);
        if (line >= 0) return line;
    }
    return -1;
}
