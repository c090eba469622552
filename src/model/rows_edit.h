#pragma once
// A command's change of the rows, noted as it is made so that it becomes one
// step of the undo history. The command changes Rows through the edit:
// Change before changing a row in place, Remove to take rows away, Reorder
// or NormalizeDefaultKeys where it puts the rows in order. Rows may also be
// appended straight to Rows. Nothing else may change Rows while the edit is
// open. Finish compares what is left with what was noted: the edit knows
// where every row came from (through the orderings too), so rows equal in
// every field are told apart, and the step holds only the rows that left,
// came, changed or moved out of their relative order. An edit that only
// changes rows in place costs in proportion to those rows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "records.h"
#include "rows_step.h"

class RowsEdit {
public:
    explicit RowsEdit(DatabaseModel& model) : RowsEdit(model, model.Rows.size()) {}
    // The rows from `rowsBefore` on were appended before the edit began
    // (the device dialog appends its keys, then tells the window).
    RowsEdit(DatabaseModel& model, std::size_t rowsBefore);

    DatabaseModel& Model() { return model_; }

    // The row at `position`, about to be changed in place.
    BaseRecord& Change(std::size_t position);
    void Append(BaseRecord row);
    // Removes the rows at `positions` (ascending, each once) in one pass.
    void Remove(std::span<const uint32_t> positions);
    // Removes every row for which `test` holds, in one pass; how many.
    std::size_t RemoveWhere(const std::function<bool(const BaseRecord&)>& test);
    // DatabaseModel::ReorderRows and NormalizeDefaultKeys, followed row by row.
    bool Reorder();
    bool NormalizeDefaultKeys();

    // The change as a step (empty when the rows are as they were). False when
    // rows went missing behind the edit's back: the change cannot be undone.
    bool Finish(RowsStep& step);

private:
    // The first change that moves rows, adds or removes them: from here on
    // the edit follows where each row came from.
    void Structural();
    void TakeAppended();
    uint32_t OriginAt(std::size_t position) const;
    bool FinishInPlace(RowsStep& step);
    void Follow(const std::vector<uint32_t>& from);
    std::vector<uint32_t> Moved(const std::vector<uint32_t>& candidates) const;

    DatabaseModel& model_;
    std::size_t before_;              // rows before the edit
    bool structural_ = false;         // rows moved, came or went: origin_ and the *Before_ below are kept
    std::vector<uint32_t> origin_;    // per row of Rows: its position before + 1; 0 for a row added
    NumberExceptions numbersBefore_;  // of the rows before
    std::vector<std::string> streetsBefore_;
    std::unordered_map<uint32_t, BaseRecord> changed_;  // by origin: the row before its first change
    std::vector<StepRow> removed_;                      // positions before
    std::vector<uint8_t> keyDefBefore_;                 // by position before: 0, 1, or 2 not noted
    bool lost_ = false;                                 // rows went missing behind the edit's back
};
