#pragma once
// The rows of a table by address and key, so that a command adding many rows
// learns in constant time whether one is there already instead of searching
// every row for each. Built in one pass; rows appended to the table later are
// taken in on the next question. Valid while the rows it has taken in are
// neither removed, moved nor changed in address or key.

#include <cstdint>
#include <vector>

#include "records.h"

class DuplicateIndex {
public:
    explicit DuplicateIndex(const std::vector<BaseRecord>& rows);

    // A row with the address and KeyHex of `row` is in the table (see SameAddressAndKey).
    bool Contains(const BaseRecord& row);

private:
    struct Slot {
        uint64_t hash;
        uint32_t pos;  // position in the rows + 1; 0 for an empty slot
    };
    void TakeInNewRows();
    void Insert(uint64_t hash, uint32_t pos);
    void Grow();

    const std::vector<BaseRecord>& rows_;
    std::size_t indexed_ = 0;  // rows taken in so far, from the front
    std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
};

// Equal for rows with the same address and key.
uint64_t AddressKeyHash(const BaseRecord& row);
