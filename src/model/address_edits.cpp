/*
 * Changes address rows through a RowsEdit. Reads go through edit.Model().Rows, each change through
 * edit.Change(i), and removals through Remove or RemoveWhere. RewriteAddress and RenameStreet move
 * rows to another address and clear the KeyDef of moved rows when the target already has a
 * default. SetDefaultKey, EnsureDefaultAmong and EnsureDefaultKey set the default key of an
 * address.
 */
#include "address_edits.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>

void SetAddress(BaseRecord& row, const BaseRecord& to) {
    row.Street = to.Street;
    row.House = to.House;
    row.Corpus = to.Corpus;
    row.Entrance = to.Entrance;
}

// from and to are copies, so they stay fixed while the matching rows are rewritten.
std::size_t RewriteAddress(RowsEdit& edit, BaseRecord from, BaseRecord to) {
    // Returns at once for the same address. Otherwise the target would count as having a default,
    // and every row there would lose its own.
    if (SameAddress(from, to)) return 0;
    const std::vector<BaseRecord>& rows = edit.Model().Rows;
    // An address has one default key: joining one that has its own, the moved rows give theirs up.
    const bool targetHasDefault = std::any_of(
        rows.begin(), rows.end(), [&to](const BaseRecord& row) { return row.KeyDef && SameAddress(row, to); });
    std::size_t moved = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!SameAddress(rows[i], from)) continue;
        BaseRecord& row = edit.Change(i);
        SetAddress(row, to);
        if (targetHasDefault) row.KeyDef = false;
        ++moved;
    }
    return moved;
}

std::size_t RenameStreet(RowsEdit& edit, std::string from, std::string to) {
    // Returns at once when the names are equal. Otherwise each row on the street would find its
    // own default in the set and lose it.
    if (from == to) return 0;
    const std::vector<BaseRecord>& rows = edit.Model().Rows;
    // The addresses on the new street that have a default key already, by house, corpus and entrance.
    using Place = std::tuple<std::string_view, int32_t, int32_t>;
    std::set<Place> defaulted;
    for (const BaseRecord& row : rows)
        if (row.KeyDef && row.Street == to) defaulted.emplace(row.House, row.Corpus, row.Entrance);
    std::size_t renamed = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Street != from) continue;
        BaseRecord& row = edit.Change(i);
        row.Street = to;
        // A renamed default survives only when its house, corpus and entrance have no default on
        // the new street.
        if (row.KeyDef && defaulted.count(Place(row.House, row.Corpus, row.Entrance))) row.KeyDef = false;
        ++renamed;
    }
    return renamed;
}

std::size_t RemoveAddress(RowsEdit& edit, BaseRecord address) {
    return edit.RemoveWhere([&address](const BaseRecord& row) { return SameAddress(row, address); });
}

void RemoveRow(RowsEdit& edit, std::size_t index) {
    const uint32_t position = static_cast<uint32_t>(index);
    // A span of one position is passed, so one row is removed.
    edit.Remove(std::span<const uint32_t>(&position, 1));
}

std::size_t CountAddressRows(const std::vector<BaseRecord>& rows, const BaseRecord& address) {
    return static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [&address](const BaseRecord& row) { return SameAddress(row, address); }));
}

bool SetKeyAndReport(RowsEdit& edit, std::size_t index, const std::string& key, const std::string& report) {
    const BaseRecord& row = edit.Model().Rows[index];
    // Returns false without calling Change when neither the key nor the report would change.
    if (row.KeyHex == key && row.Report == report) return false;
    BaseRecord& changed = edit.Change(index);
    changed.KeyHex = key;
    changed.Report = report;
    return true;
}

bool SetDefaultKey(RowsEdit& edit, std::size_t index) {
    const std::vector<BaseRecord>& rows = edit.Model().Rows;
    // A copy, so the address compared against stays fixed while rows are changed.
    const BaseRecord chosen = rows[index];
    bool changed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows already right are skipped. The chosen row gets true and every other row at the
        // address gets false. For example, if row 3 is chosen and row 5 was the default, both
        // change and the function returns true.
        if (!SameAddress(rows[i], chosen) || rows[i].KeyDef == (i == index)) continue;
        edit.Change(i).KeyDef = i == index;
        changed = true;
    }
    return changed;
}

bool EnsureDefaultAmong(RowsEdit& edit, std::span<const uint32_t> positions) {
    if (positions.empty()) return false;
    // If any of the positions already has a default, nothing changes.
    for (const uint32_t pos : positions)
        if (edit.Model().Rows[pos].KeyDef) return false;
    // With no default among them, the first position given gets one.
    edit.Change(positions.front()).KeyDef = true;
    return true;
}

bool EnsureDefaultKey(RowsEdit& edit, BaseRecord address) {
    const std::vector<BaseRecord>& rows = edit.Model().Rows;
    std::vector<uint32_t> positions;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (SameAddress(rows[i], address)) positions.push_back(static_cast<uint32_t>(i));
    return EnsureDefaultAmong(edit, positions);
}
