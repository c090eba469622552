#pragma once
// The lists a database window shows, derived from its rows: the rows that
// pass the filters (FilteredRows), one line per address among them
// (AddressRows) and the rows of one address line (KeyRows). They hold
// positions into Rows instead of copies, so that a large database is not
// held twice: a position is valid until Rows next changes, and every change
// of Rows ends with a rebuild. Commands take what they need (a Number, a
// copy of a row) before they change Rows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "address_groups.h"
#include "records.h"

class DatabaseViews {
public:
    using RowFilter = std::function<bool(const BaseRecord&)>;

    explicit DatabaseViews(const DatabaseModel& model) : model_(model) {}

    // FilteredRows and AddressRows from Rows, in one pass and a sort of the
    // addresses; the key list is emptied. An empty filter passes every row.
    void Build(const RowFilter& filter = {});

    // Positions of the rows that pass the filters, in the order of Rows.
    std::span<const uint32_t> FilteredRows() const { return filtered_; }

    std::size_t AddressCount() const { return lineMarked_.size(); }
    // The row that stands for address line i: the first row of its address
    // in filtered order. Its Number reaches the master rows; its mark is the
    // mark shown for the address.
    const BaseRecord& AddressRow(std::size_t i) const { return model_.Rows[AddressMembers(i).front()]; }
    // The filtered rows of address line i, in filtered order.
    std::span<const uint32_t> AddressMembers(std::size_t i) const { return groups_->Group(i); }
    // The mark of line i as it was at the rebuild, so that drawing a line
    // never reads Rows (which a long command may be rewriting meanwhile).
    bool AddressMarked(std::size_t i) const { return lineMarked_[i] != 0; }

    // KeyRows: the filtered rows of address line `line`, none for -1.
    void BuildKeyRows(int line);
    std::span<const uint32_t> KeyRows() const { return keyRows_; }
    const BaseRecord& KeyRow(std::size_t k) const { return model_.Rows[keyRows_[k]]; }

    // The filtered rows with the address of `row`, ascending, found through
    // the address index of the last rebuild; empty when none.
    std::span<const uint32_t> RowsOfAddress(const BaseRecord& row) const {
        return groups_ ? groups_->Find(row) : std::span<const uint32_t>();
    }

    // The address line with the address of `address` (any row, filtered out
    // or not), or -1 when no line shows that address.
    int LineOf(const BaseRecord& address) const;

    // Rows of Rows with Marked set, counted at the rebuild.
    std::size_t MarkedCount() const { return markedCount_; }

private:
    const DatabaseModel& model_;
    std::vector<uint32_t> filtered_;
    std::optional<AddressGroups> groups_;
    std::vector<uint8_t> lineMarked_;
    std::span<const uint32_t> keyRows_;
    std::size_t markedCount_ = 0;
};
