/*
 * Groups the included rows by address in three passes over runs, not rows. Consecutive positions
 * of one address form a run. Runs are sorted by hash and, where different addresses share a hash,
 * by address, so that each run learns its head: the earliest run of its address. The groups are
 * then laid out flat in positions_, cut by starts_, with byHash_ as a hash-sorted index of the
 * heads. Lookups binary-search byHash_ and confirm the address with SameAddress, since hashes can
 * collide. rows_ is held by reference, so the rows must outlive the object.
 */
#include "address_groups.h"

#include <algorithm>
#include <tuple>

namespace {

// A stretch of consecutive included positions with one address. begin and end index included, not
// the rows, and hash is that of the run's first row.
struct Run {
    uint32_t begin, end;  // positions of the run's rows, in ascending order: included[begin, end)
    uint64_t hash;
};

}  // namespace

AddressGroups::AddressGroups(const std::vector<BaseRecord>& rows, const std::function<bool(const BaseRecord&)>& include,
                             Hash hash)
    : rows_(rows), hash_(hash) {
    std::vector<uint32_t> included;
    // With a filter the count is unknown, so nothing is reserved; without one, every row is
    // included.
    included.reserve(include ? 0 : rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!include || include(rows[i])) included.push_back(static_cast<uint32_t>(i));
    Build(included);
}

AddressGroups AddressGroups::AtPositions(const std::vector<BaseRecord>& rows, std::span<const uint32_t> positions) {
    return AddressGroups(rows, positions, PositionsGiven{});
}

AddressGroups::AddressGroups(const std::vector<BaseRecord>& rows, std::span<const uint32_t> positions, PositionsGiven)
    : rows_(rows), hash_(AddressHash) {
    Build(positions);
}

void AddressGroups::Build(std::span<const uint32_t> included) {
    const std::vector<BaseRecord>& rows = rows_;
    // The grouped positions in order, cut into runs of one address.
    std::vector<Run> runs;
    for (std::size_t at = 0; at < included.size(); ++at) {
        const BaseRecord& row = rows[included[at]];
        const auto next = static_cast<uint32_t>(at);
        // When at is 0, runs is empty, so included[at - 1] is never read.
        if (runs.empty() || !SameAddress(rows[included[at - 1]], row))
            runs.push_back({next, next + 1, hash_(row)});
        else
            runs.back().end = next + 1;
    }

    // Runs of the same address meet under one hash; the first run heads the group.
    struct Keyed {
        uint64_t hash;
        uint32_t run;
    };
    std::vector<Keyed> keyed(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) keyed[r] = {runs[r].hash, static_cast<uint32_t>(r)};
    // Ties on hash fall back to the run index, so inside a bucket the runs start in their original
    // order and the first is the earliest run of that hash.
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b) { return std::tie(a.hash, a.run) < std::tie(b.hash, b.run); });
    std::vector<uint32_t> byHash(runs.size());
    for (std::size_t k = 0; k < keyed.size(); ++k) byHash[k] = keyed[k].run;
    keyed = {};
    std::vector<uint32_t> head(runs.size());
    const auto address = [&](uint32_t run) -> const BaseRecord& { return rows[included[runs[run].begin]]; };
    for (std::size_t k = 0; k < byHash.size();) {
        std::size_t end = k + 1;
        bool uniform = true;
        // Extends end over every run with the bucket's hash; uniform stays true only when each of
        // them has the first run's address.
        while (end < byHash.size() && runs[byHash[end]].hash == runs[byHash[k]].hash) {
            uniform = uniform && SameAddress(address(byHash[end]), address(byHash[k]));
            ++end;
        }
        // Different addresses under one hash: order them by address (runs
        // of one address stay in order) so that no pair is compared twice.
        if (!uniform)
            std::stable_sort(byHash.begin() + static_cast<std::ptrdiff_t>(k),
                             byHash.begin() + static_cast<std::ptrdiff_t>(end),
                             [&](uint32_t x, uint32_t y) { return AddressLess(address(x), address(y)); });
        // Each run takes the head of the run before it when their addresses match, else heads
        // itself. Provided AddressLess puts runs of one address side by side, stable ordering
        // makes the head the lowest run index of its address. Example: addresses A A B A give runs
        // 0 (A), 1 (B), 2 (A); with hA < hB, byHash is 0, 2, 1 and head is 0, 1, 0.
        for (std::size_t i = k; i < end; ++i)
            head[byHash[i]] = i > k && (uniform || SameAddress(address(byHash[i]), address(byHash[i - 1])))
                                  ? head[byHash[i - 1]]
                                  : byHash[i];
        k = end;
    }

    // Lay out the groups in order of their first run, members ascending.
    std::vector<uint32_t> groupOfHead(runs.size());
    std::vector<uint32_t> sizes;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // A head never comes after its members, so groupOfHead[head[r]] is set before any member
        // adds to its size. In the example the groups are 0 and 1, with sizes 3 and 1 and starts_
        // 0 and 3.
        if (head[r] == r) {
            groupOfHead[r] = static_cast<uint32_t>(sizes.size());
            sizes.push_back(0);
        }
        sizes[groupOfHead[head[r]]] += runs[r].end - runs[r].begin;
    }
    starts_.resize(sizes.size());
    uint32_t offset = 0;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        starts_[g] = offset;
        offset += sizes[g];
    }
    std::vector<uint32_t> fill(starts_);
    positions_.resize(included.size());
    // Runs are placed in run order, so each group's positions ascend when included does; in the
    // example, group 0 gets included[0], included[1] and included[3].
    for (std::size_t r = 0; r < runs.size(); ++r) {
        uint32_t& at = fill[groupOfHead[head[r]]];
        for (uint32_t i = runs[r].begin; i < runs[r].end; ++i) positions_[at++] = included[i];
    }
    // stable_sort reordered only inside a bucket, so byHash_ stays sorted by hash, as the
    // lower_bound in FindGroup needs.
    for (uint32_t r : byHash)  // already in order of hash
        if (head[r] == r) byHash_.push_back({runs[r].hash, groupOfHead[r]});
}

std::span<const uint32_t> AddressGroups::Group(std::size_t index) const {
    const std::size_t begin = starts_[index];
    // The last group runs to the end of positions_. index must be below GroupCount; it is not
    // checked.
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : positions_.size();
    return std::span<const uint32_t>(positions_).subspan(begin, end - begin);
}

int AddressGroups::FindGroup(const BaseRecord& row) const {
    const uint64_t hash = hash_(row);
    // Finds the first bucket with the hash. Several groups of different addresses may share it, so
    // each is checked against its first member's address.
    auto it =
        std::lower_bound(byHash_.begin(), byHash_.end(), hash, [](const Bucket& b, uint64_t h) { return b.hash < h; });
    for (; it != byHash_.end() && it->hash == hash; ++it) {
        if (SameAddress(rows_[Group(it->group).front()], row)) return static_cast<int>(it->group);
    }
    return -1;
}

std::span<const uint32_t> AddressGroups::Find(const BaseRecord& row) const {
    const int group = FindGroup(row);
    return group >= 0 ? Group(static_cast<std::size_t>(group)) : std::span<const uint32_t>();
}
