#include "database_views.h"

#include <algorithm>

void DatabaseViews::Build(const RowFilter& filter) {
    const std::vector<BaseRecord>& rows = model_.Rows;
    keyRows_ = {};
    filtered_.clear();
    filtered_.reserve(filter ? 0 : rows.size());
    markedCount_ = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        markedCount_ += rows[i].Marked ? 1 : 0;
        if (!filter || filter(rows[i])) filtered_.push_back(static_cast<uint32_t>(i));
    }
    // Rows of one address are usually next to each other; the groups join
    // those that are not, so each address is one line wherever its rows lie.
    groups_.emplace(AddressGroups::AtPositions(rows, filtered_));
    lineMarked_.resize(groups_->GroupCount());
    for (std::size_t g = 0; g < lineMarked_.size(); ++g) lineMarked_[g] = rows[groups_->Group(g).front()].Marked;
}

int DatabaseViews::LineOf(const BaseRecord& address) const {
    // The lines are the groups of the last rebuild, in the same order.
    return groups_ ? groups_->FindGroup(address) : -1;
}

void DatabaseViews::BuildKeyRows(int line) {
    keyRows_ = line >= 0 && static_cast<std::size_t>(line) < AddressCount()
                   ? AddressMembers(static_cast<std::size_t>(line))
                   : std::span<const uint32_t>();
}
