#include "records.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <tuple>

#include "Cp1251.h"
#include "address_groups.h"
#include "duplicate_index.h"
#include "record_order.h"
#include "reporter.h"

using namespace cp1251_literals;

bool SameAddress(const BaseRecord& a, const BaseRecord& b) {
    return a.Corpus == b.Corpus && a.Entrance == b.Entrance && a.Street == b.Street && a.House == b.House;
}

bool AddressLess(const BaseRecord& a, const BaseRecord& b) {
    return std::tie(a.Street, a.House, a.Corpus, a.Entrance) < std::tie(b.Street, b.House, b.Corpus, b.Entrance);
}

uint64_t HashCombine(uint64_t seed, uint64_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

uint64_t AddressHash(const BaseRecord& row) {
    const std::hash<std::string_view> text;
    uint64_t h = text(row.Street);
    h = HashCombine(h, text(row.House));
    h = HashCombine(h, static_cast<uint32_t>(row.Corpus));
    return HashCombine(h, static_cast<uint32_t>(row.Entrance));
}

int DatabaseModel::FindRowByNumber(int32_t number) const {
    // Renumbering gives row i the Number i + 1; later appends carry 0 and
    // removals only move rows towards the front, so a match at that place is
    // the only row with that Number.
    if (number >= 1 && static_cast<std::size_t>(number) <= Rows.size() && Rows[number - 1].Number == number)
        return number - 1;
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Number == number) return static_cast<int>(i);
    return -1;
}

void DatabaseModel::RenumberRows() {
    for (std::size_t i = 0; i < Rows.size(); ++i) Rows[i].Number = static_cast<int32_t>(i + 1);
}

void DatabaseModel::CollectStreets() {
    Streets = DistinctStreets(Rows);
}

bool DatabaseModel::ReorderRows(std::vector<uint32_t>* from) {
    return SortRows(nullptr, from);
}

bool DatabaseModel::SortRows(AddressRuns* runs, std::vector<uint32_t>* from) {
    // The sort collects the streets (what CollectStreets would) on its way.
    const bool settled = SortProgramOrder(Rows, &Streets, runs, from);
    RenumberRows();
    return settled;
}

namespace {

// One default per group, the first member's when there are none or several.
// `at(i)` is the position in rows of member i, ascending.
template <class PositionAt>
void SettleDefault(std::vector<BaseRecord>& rows, std::size_t count, PositionAt at, Reporter& report) {
    int defaults = 0;
    for (std::size_t i = 0; i < count; ++i) defaults += rows[at(i)].KeyDef ? 1 : 0;
    if (defaults != 1) {
        for (std::size_t i = 0; i < count; ++i) rows[at(i)].KeyDef = false;
        rows[at(0)].KeyDef = true;  // the first in the program's order
    }
    for (std::size_t i = 0; i < count; ++i) {
        report.StepProgress();
        report.ProcessMessages();
    }
}

}  // namespace

bool DatabaseModel::NormalizeDefaultKeys(std::vector<uint32_t>* from) {
    AddressRuns runs;
    const bool settled = SortRows(&runs, from);
    Reporter& report = reporter();
    report.BeginProgress(static_cast<int>(Rows.size()));
    if (runs.known) {
        // The sort has put the rows of each address next to each other.
        for (std::size_t r = 0; r < runs.starts.size(); ++r) {
            const uint32_t start = runs.starts[r];
            const uint32_t end = r + 1 < runs.starts.size() ? runs.starts[r + 1] : static_cast<uint32_t>(Rows.size());
            SettleDefault(
                Rows, end - start, [start](std::size_t i) { return start + i; }, report);
        }
    } else {
        const AddressGroups groups(Rows);
        for (std::size_t g = 0; g < groups.GroupCount(); ++g) {
            const auto members = groups.Group(g);
            SettleDefault(
                Rows, members.size(), [members](std::size_t i) { return members[i]; }, report);
        }
    }
    report.EndProgress();
    return settled;
}

bool SameAddressAndKey(const BaseRecord& a, const BaseRecord& b) {
    return a.KeyHex == b.KeyHex && SameAddress(a, b);
}

bool DatabaseModel::IsDuplicateRow(const BaseRecord& row, bool quiet) const {
    const auto same = [&row](const BaseRecord& other) { return SameAddressAndKey(other, row); };
    return ReportDuplicate(std::any_of(Rows.begin(), Rows.end(), same), quiet);
}

bool DatabaseModel::IsDuplicateRow(const BaseRecord& row, bool quiet, DuplicateIndex& index) const {
    return ReportDuplicate(index.Contains(row), quiet);
}

bool DatabaseModel::ReportDuplicate(bool found, bool quiet) const {
    if (found && !quiet)
        reporter().ShowSystemMessage("Такой адрес и ключ были уже добавлены ранее!"_cp, "", kMessageError);
    return found;
}
