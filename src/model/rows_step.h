#pragma once
// One change of a database's rows, kept so that it can be taken back and done
// again: the rows that left, each with its position in the rows as they were,
// and the rows that came, each with its position in the rows as they became.
// Every other row kept its relative order, so the step costs memory in
// proportion to the rows it touched, not to the table. RowsEdit makes steps.
//
// Applying a step swaps its two sides: the rows that came are taken out (and
// kept), the rows that left are put back. The same step then applies the
// other way, so undo and redo are one operation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "records.h"

// A row on one side of a step.
struct StepRow {
    uint32_t pos = 0;   // position in the rows of its side; ascending along a side
    int32_t twin = -1;  // the same row on the other side (changed or moved), or -1
    uint64_t hash = 0;  // StoredRowHash of the row
    BaseRecord row;     // the row itself while it is out of the rows; empty while it is in them
};

// Numbers that are not position + 1, as (position, Number).
using NumberExceptions = std::vector<std::pair<uint32_t, int32_t>>;

// Streets differ between the sides in one stretch from `at` on.
struct StreetsChange {
    uint32_t at = 0;
    std::vector<std::string> out;  // the other side's streets there
    uint32_t inCount = 0;          // how many streets this side has there
};

// What a file holds of a row: Number, Marked and Selected play no part.
uint64_t StoredRowHash(const BaseRecord& row);
bool SameStoredRow(const BaseRecord& a, const BaseRecord& b);

class RowsStep {
public:
    RowsStep() = default;
    // The other side has `outSize` rows; `out`: rows of the other side (their
    // values held); `in`: rows now in the model (values not held). Each side
    // ascending by position.
    RowsStep(std::size_t outSize, std::vector<StepRow> out, std::vector<StepRow> in, NumberExceptions outNumbers,
             NumberExceptions inNumbers, StreetsChange streets);

    // The rows, their Numbers and the streets are the same on both sides.
    // A step of rows changed where they stand (`out` and `in` are twins,
    // pair by pair, at the same positions); applying it moves no other row.
    static RowsStep InPlace(std::size_t rows, std::vector<StepRow> out, std::vector<StepRow> in);

    bool Empty() const {
        return out_.empty() && in_.empty() && outNumbers_ == inNumbers_ && streets_.out.empty() &&
               streets_.inCount == 0;
    }

    // Puts the model's rows and streets on the step's other side. False, with
    // nothing changed, when the rows are not as this side of the step has them
    // (as far as their count and the rows the step put in can tell).
    bool Apply(DatabaseModel& model);

    // The first position of a row that the last Apply put in; -1 for none.
    int FirstPutIn() const { return in_.empty() ? -1 : static_cast<int>(in_.front().pos); }

    // Rows held, and the heap they take (their texts included).
    std::size_t HeldRows() const { return out_.size(); }
    std::size_t MemoryBytes() const;

private:
    bool Fits(const DatabaseModel& model) const;

    std::size_t outSize_ = 0, inSize_ = 0;  // rows on each side
    bool inPlace_ = false;
    std::vector<StepRow> out_;  // held
    std::vector<StepRow> in_;   // in the model
    NumberExceptions outNumbers_, inNumbers_;
    StreetsChange streets_;
};
