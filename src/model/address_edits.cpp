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

std::size_t RewriteAddress(std::vector<BaseRecord>& rows, BaseRecord from, BaseRecord to) {
    if (SameAddress(from, to)) return 0;
    // An address has one default key: joining one that has its own, the moved rows give theirs up.
    const bool targetHasDefault = std::any_of(
        rows.begin(), rows.end(), [&to](const BaseRecord& row) { return row.KeyDef && SameAddress(row, to); });
    std::size_t moved = 0;
    for (BaseRecord& row : rows) {
        if (!SameAddress(row, from)) continue;
        SetAddress(row, to);
        if (targetHasDefault) row.KeyDef = false;
        ++moved;
    }
    return moved;
}

std::size_t RenameStreet(std::vector<BaseRecord>& rows, std::string from, std::string to) {
    if (from == to) return 0;
    // The addresses on the new street that have a default key already, by house, corpus and entrance.
    using Place = std::tuple<std::string_view, int32_t, int32_t>;
    std::set<Place> defaulted;
    for (const BaseRecord& row : rows)
        if (row.KeyDef && row.Street == to) defaulted.emplace(row.House, row.Corpus, row.Entrance);
    std::size_t renamed = 0;
    for (BaseRecord& row : rows) {
        if (row.Street != from) continue;
        row.Street = to;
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
    edit.Remove(std::span<const uint32_t>(&position, 1));
}

std::size_t CountAddressRows(const std::vector<BaseRecord>& rows, const BaseRecord& address) {
    return static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [&address](const BaseRecord& row) { return SameAddress(row, address); }));
}

bool SetKeyAndReport(std::vector<BaseRecord>& rows, std::size_t index, const std::string& key,
                     const std::string& report) {
    BaseRecord& row = rows[index];
    if (row.KeyHex == key && row.Report == report) return false;
    row.KeyHex = key;
    row.Report = report;
    return true;
}

bool SetDefaultKey(std::vector<BaseRecord>& rows, std::size_t index) {
    const BaseRecord chosen = rows[index];
    bool changed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!SameAddress(rows[i], chosen) || rows[i].KeyDef == (i == index)) continue;
        rows[i].KeyDef = i == index;
        changed = true;
    }
    return changed;
}

bool EnsureDefaultAmong(std::vector<BaseRecord>& rows, std::span<const uint32_t> positions) {
    if (positions.empty()) return false;
    for (const uint32_t pos : positions)
        if (rows[pos].KeyDef) return false;
    rows[positions.front()].KeyDef = true;
    return true;
}

bool EnsureDefaultKey(std::vector<BaseRecord>& rows, BaseRecord address) {
    BaseRecord* first = nullptr;
    for (BaseRecord& row : rows) {
        if (!SameAddress(row, address)) continue;
        if (row.KeyDef) return false;
        if (!first) first = &row;
    }
    if (!first) return false;
    first->KeyDef = true;
    return true;
}
