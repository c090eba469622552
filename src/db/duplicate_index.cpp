/*
 * Keeps an open-addressing hash table of row positions keyed by AddressKeyHash. The constructor
 * sizes it and indexes every row; Contains first takes in rows appended since, then probes
 * linearly from the hash, comparing stored hashes before calling SameAddressAndKey.
 */
#include "duplicate_index.h"

#include <functional>
#include <string_view>

uint64_t AddressKeyHash(const BaseRecord& row) {
    return HashCombine(AddressHash(row), std::hash<std::string_view>()(row.KeyHex));
}

DuplicateIndex::DuplicateIndex(const std::vector<BaseRecord>& rows) : rows_(rows) {
    // At least twice the row count and a power of two, so `hash & mask` picks a slot: 20 rows give
    // 16, 32, then 64.
    std::size_t capacity = 16;
    while (capacity < rows.size() * 2) capacity *= 2;
    slots_.assign(capacity, Slot{0, 0});
    TakeInNewRows();
}

bool DuplicateIndex::Contains(const BaseRecord& row) {
    TakeInNewRows();
    const uint64_t hash = AddressKeyHash(row);
    const std::size_t mask = slots_.size() - 1;
    // The table is never more than half full, so the probe always reaches an empty slot and stops.
    for (std::size_t i = hash & mask; slots_[i].pos != 0; i = (i + 1) & mask)
        if (slots_[i].hash == hash && SameAddressAndKey(rows_[slots_[i].pos - 1], row)) return true;
    return false;
}

void DuplicateIndex::TakeInNewRows() {
    for (; indexed_ < rows_.size(); ++indexed_) {
        // Doubling before the new row would pass half full keeps that bound.
        if ((indexed_ + 1) * 2 > slots_.size()) Grow();
        Insert(AddressKeyHash(rows_[indexed_]), static_cast<uint32_t>(indexed_ + 1));
    }
}

void DuplicateIndex::Insert(uint64_t hash, uint32_t pos) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].pos != 0) i = (i + 1) & mask;
    slots_[i] = {hash, pos};
}

void DuplicateIndex::Grow() {
    // The swap leaves the old slots in `old` for reinsertion under the new mask.
    std::vector<Slot> old(slots_.size() * 2, Slot{0, 0});
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.pos != 0) Insert(slot.hash, slot.pos);
}
