/*
 * Records what a command does to model.Rows so that it can be stored as an undo step. Each row
 * carries an origin: its 1-based position before the edit, or 0 for a row the edit added. Until a
 * row is added, removed or moved, origins are implicit and only first values of changed rows are
 * kept, giving an in-place step; the first structural change fills origin_ and copies Number
 * exceptions and Streets, and from then on Remove, Reorder and NormalizeDefaultKeys keep origin_
 * in step with Rows. Finish compares the result with the recorded state and builds the step.
 */
#include "rows_edit.h"

#include <algorithm>

namespace {

// A StepRow at pos, unpaired by default (twin -1), with its hash left at 0 for the finish to fill.
StepRow At(std::size_t pos, int32_t twin = -1, BaseRecord row = {}) {
    return {static_cast<uint32_t>(pos), twin, 0, std::move(row)};
}

}  // namespace

RowsEdit::RowsEdit(DatabaseModel& model, std::size_t rowsBefore)
    : model_(model), before_(std::min(rowsBefore, model.Rows.size())) {
    // Rows already past rowsBefore were appended before the edit was made, so origins must be
    // explicit from the start.
    if (before_ < model.Rows.size()) Structural();
}

void RowsEdit::Structural() {
    // Runs once: a second pass would reset origins that later moves have made differ from position
    // + 1.
    if (structural_) return;
    structural_ = true;
    // Until now no row has moved: every row stands where it stood.
    const std::vector<BaseRecord>& rows = model_.Rows;
    // Rows from before_ on keep origin 0: they count as added by this edit.
    origin_.assign(rows.size(), 0);
    for (std::size_t i = 0; i < before_ && i < rows.size(); ++i) {
        origin_[i] = static_cast<uint32_t>(i + 1);
        // Only Numbers that differ from position + 1 get an entry.
        if (rows[i].Number != static_cast<int32_t>(i + 1))
            numbersBefore_.emplace_back(static_cast<uint32_t>(i), rows[i].Number);
    }
    // Only an ordering collects the streets again.
    streetsBefore_ = model_.Streets;
}

void RowsEdit::TakeAppended() {
    const std::size_t n = model_.Rows.size();
    // Catches rows pushed onto Rows without Append: the first of them makes the edit structural.
    if (!structural_ && n > before_) Structural();
    const std::size_t known = structural_ ? origin_.size() : before_;
    // Fewer rows than known means rows vanished outside Remove; Finish then builds no step.
    if (n < known) lost_ = true;
    // Directly pushed rows get origin 0, like appended ones.
    if (structural_) origin_.resize(n, 0);
}

uint32_t RowsEdit::OriginAt(std::size_t position) const {
    if (structural_) return origin_[position];
    // Implicit origins: position 3 of an unmoved table has origin 4, a position at or past before_
    // has 0.
    return position < before_ ? static_cast<uint32_t>(position + 1) : 0;
}

BaseRecord& RowsEdit::Change(std::size_t position) {
    TakeAppended();
    BaseRecord& row = model_.Rows[position];
    // Only the first Change of a row keeps a copy, taken before the caller writes through the
    // returned reference, so changed_ holds the value from before the edit; rows with origin 0 are
    // not recorded.
    if (const uint32_t o = OriginAt(position)) changed_.try_emplace(o, row);
    return row;
}

void RowsEdit::Append(BaseRecord row) {
    Structural();
    TakeAppended();
    model_.Rows.push_back(std::move(row));
    origin_.push_back(0);
}

void RowsEdit::Remove(std::span<const uint32_t> positions) {
    Structural();
    TakeAppended();
    std::vector<BaseRecord>& rows = model_.Rows;
    // Positions must ascend without repeats: the loop walks them alongside the rows with one index
    // k.
    if (positions.empty() || positions.front() >= rows.size()) return;
    // Rows before the first removed position do not move, so compaction starts there.
    std::size_t kept = positions.front(), k = 0;
    for (std::size_t r = kept; r < rows.size(); ++r) {
        if (k < positions.size() && positions[k] == r) {
            ++k;
            const uint32_t o = origin_[r];
            if (!o) continue;  // added by this edit: nothing to bring back
            StepRow gone = At(o - 1);
            // A row changed before its removal goes out with its value from before the edit, and
            // its changed_ entry is dropped so Finish does not pair it.
            if (auto it = changed_.find(o); it != changed_.end()) {
                gone.row = std::move(it->second);
                changed_.erase(it);
            } else {
                gone.row = std::move(rows[r]);
            }
            removed_.push_back(std::move(gone));
        } else {
            // Survivors shift down together with their origins.
            origin_[kept] = origin_[r];
            rows[kept++] = std::move(rows[r]);
        }
    }
    rows.resize(kept);
    origin_.resize(kept);
}

// Positions are gathered before any removal, so they ascend as Remove needs.
std::size_t RowsEdit::RemoveWhere(const std::function<bool(const BaseRecord&)>& test) {
    std::vector<uint32_t> positions;
    const std::vector<BaseRecord>& rows = model_.Rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (test(rows[i])) positions.push_back(static_cast<uint32_t>(i));
    Remove(positions);
    return positions.size();
}

void RowsEdit::Follow(const std::vector<uint32_t>& from) {
    std::vector<uint32_t> origin(from.size());
    // Each new position takes the origin stored at from[i], so origins follow the rows through a
    // reordering.
    for (std::size_t i = 0; i < from.size(); ++i) origin[i] = origin_[from[i]];
    origin_ = std::move(origin);
}

bool RowsEdit::Reorder() {
    Structural();
    TakeAppended();
    std::vector<uint32_t> from;
    const bool settled = model_.ReorderRows(&from);
    Follow(from);
    return settled;
}

bool RowsEdit::NormalizeDefaultKeys() {
    Structural();
    TakeAppended();
    // The flags as they were, for the rows whose flags the normalisation may change.
    if (keyDefBefore_.empty()) keyDefBefore_.assign(before_, 2);
    const std::vector<BaseRecord>& rows = model_.Rows;
    // The value 2 marks an original row not yet seen; only its first sighting is kept, so repeated
    // normalisations still compare against the flag from before the first.
    for (std::size_t j = 0; j < rows.size(); ++j)
        if (const uint32_t o = origin_[j]; o && keyDefBefore_[o - 1] == 2) keyDefBefore_[o - 1] = rows[j].KeyDef;
    std::vector<uint32_t> from;
    // The flags it changes do not go through Change; Finish finds them by comparing with
    // keyDefBefore_.
    const bool settled = model_.NormalizeDefaultKeys(&from);
    Follow(from);
    return settled;
}

// Rows that kept their values but not their relative order: those off the
// longest run of rows whose origins ascend. `candidates` are positions.
std::vector<uint32_t> RowsEdit::Moved(const std::vector<uint32_t>& candidates) const {
    const auto originAt = [this, &candidates](std::size_t c) { return origin_[candidates[c]]; };
    // When the origins already ascend, no candidate moved and the search below is skipped.
    std::size_t c = 1;
    while (c < candidates.size() && originAt(c - 1) < originAt(c)) ++c;
    if (c >= candidates.size()) return {};
    // Longest increasing subsequence: tails of the runs of each length, and
    // each candidate's predecessor on its run.
    std::vector<uint32_t> tails, previous(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // tails[L-1] is the candidate ending a run of length L with the smallest last origin.
        // Origins 1, 3, 2, 4 give tails [0], [0,1], [0,2], [0,2,3]; walking back from candidate 3
        // visits 3, 2, 0, so only the candidate with origin 3 counts as moved.
        const auto at = std::lower_bound(tails.begin(), tails.end(), originAt(i),
                                         [&](uint32_t t, uint32_t origin) { return originAt(t) < origin; });
        previous[i] = at == tails.begin() ? UINT32_MAX : *(at - 1);
        if (at == tails.end())
            tails.push_back(static_cast<uint32_t>(i));
        else
            *at = static_cast<uint32_t>(i);
    }
    std::vector<uint8_t> onRun(candidates.size(), 0);
    // UINT32_MAX marks the first candidate of a run.
    for (uint32_t i = tails.back(); i != UINT32_MAX; i = previous[i]) onRun[i] = 1;
    std::vector<uint32_t> moved;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!onRun[i]) moved.push_back(candidates[i]);
    return moved;
}

bool RowsEdit::FinishInPlace(RowsStep& step) {
    // No row moved: each changed row is a pair at its own place.
    std::vector<std::pair<uint32_t, BaseRecord*>> changed;
    // Rows changed back to their old value drop out.
    for (auto& [o, old] : changed_)
        if (!SameStoredRow(old, model_.Rows[o - 1])) changed.emplace_back(o - 1, &old);
    // Sorted by position so both lists ascend; out and in grow in step, so pair k sits at index k
    // of each and its twin names that index.
    std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<StepRow> out, in;
    for (std::size_t k = 0; k < changed.size(); ++k) {
        const auto [pos, old] = changed[k];
        out.push_back(At(pos, static_cast<int32_t>(k), std::move(*old)));
        out.back().hash = StoredRowHash(out.back().row);
        in.push_back(At(pos, static_cast<int32_t>(k)));
        in.back().hash = StoredRowHash(model_.Rows[pos]);
    }
    step = RowsStep::InPlace(before_, std::move(out), std::move(in));
    return true;
}

bool RowsEdit::Finish(RowsStep& step) {
    // Picks up rows pushed directly since the last call, which the loss check below relies on.
    TakeAppended();
    if (lost_) return false;
    if (!structural_) return FinishInPlace(step);
    const std::vector<BaseRecord>& rows = model_.Rows;
    // Removed rows are already out-entries at their old positions.
    std::vector<StepRow> out = std::move(removed_);
    std::vector<StepRow> in, movedIn;
    std::vector<uint32_t> candidates;
    // A changed or moved row is a pair: its old value out, its place in. Twins
    // hold a pair number until both sides are in order.
    int32_t pairs = 0;
    const auto pair = [&](std::vector<StepRow>& side, std::size_t j, BaseRecord old) {
        out.push_back(At(origin_[j] - 1, pairs, std::move(old)));
        side.push_back(At(j, pairs++));
    };
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const uint32_t o = origin_[j];
        if (!o) {
            // A row the edit added goes in alone, with no old value.
            in.push_back(At(j));
            continue;
        }
        // A row changed and then set back is not checked for a flag change; it becomes a move
        // candidate.
        if (auto it = changed_.empty() ? changed_.end() : changed_.find(o); it != changed_.end()) {
            if (!SameStoredRow(it->second, rows[j])) {
                pair(in, j, std::move(it->second));
                continue;
            }
        } else if (!keyDefBefore_.empty() && keyDefBefore_[o - 1] != 2 &&
                   (keyDefBefore_[o - 1] != 0) != rows[j].KeyDef) {
            // The old row is rebuilt as the current one with its flag flipped back.
            BaseRecord old = rows[j];
            old.KeyDef = !old.KeyDef;
            pair(in, j, std::move(old));
            continue;
        }
        // An unchanged row with an origin may still have moved.
        candidates.push_back(static_cast<uint32_t>(j));
    }
    // A moved row's old value is its current value; movedIn ascends because Moved keeps candidate
    // order.
    for (uint32_t j : Moved(candidates)) pair(movedIn, j, rows[j]);
    candidates = {};  // a position per row: freed before the merge below takes its own memory

    // Out entries are ordered by old position; the pair numbers inside them stay valid through the
    // sort.
    std::sort(out.begin(), out.end(), [](const StepRow& a, const StepRow& b) { return a.pos < b.pos; });
    if (!movedIn.empty()) {
        std::vector<StepRow> merged;
        merged.reserve(in.size() + movedIn.size());
        std::merge(std::make_move_iterator(in.begin()), std::make_move_iterator(in.end()),
                   std::make_move_iterator(movedIn.begin()), std::make_move_iterator(movedIn.end()),
                   std::back_inserter(merged), [](const StepRow& a, const StepRow& b) { return a.pos < b.pos; });
        in = std::move(merged);
    }
    // Pair numbers become indices: each twin ends up naming the index of its partner in the other
    // list.
    std::vector<int32_t> outOfPair(static_cast<std::size_t>(pairs)), inOfPair(static_cast<std::size_t>(pairs));
    for (std::size_t k = 0; k < out.size(); ++k)
        if (out[k].twin >= 0) outOfPair[static_cast<std::size_t>(out[k].twin)] = static_cast<int32_t>(k);
    for (std::size_t k = 0; k < in.size(); ++k)
        if (in[k].twin >= 0) inOfPair[static_cast<std::size_t>(in[k].twin)] = static_cast<int32_t>(k);
    for (StepRow& r : out) {
        if (r.twin >= 0) r.twin = inOfPair[static_cast<std::size_t>(r.twin)];
        // Out hashes cover the old values, in hashes the rows now standing at those positions.
        r.hash = StoredRowHash(r.row);
    }
    for (StepRow& r : in) {
        if (r.twin >= 0) r.twin = outOfPair[static_cast<std::size_t>(r.twin)];
        r.hash = StoredRowHash(rows[r.pos]);
    }

    // Number exceptions after the edit, set against numbersBefore_ from the first structural
    // change.
    NumberExceptions numbersAfter;
    for (std::size_t j = 0; j < rows.size(); ++j)
        if (rows[j].Number != static_cast<int32_t>(j + 1))
            numbersAfter.emplace_back(static_cast<uint32_t>(j), rows[j].Number);

    // The streets that differ lie between a common beginning and a common end.
    const std::vector<std::string>& after = model_.Streets;
    std::vector<std::string>& before = streetsBefore_;
    std::size_t head = 0, tail = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    // tail is bounded by what head left, so the two never overlap: before A, B, C and after A, X,
    // Y, C give head 1 and tail 1, with B going out at 1 and two streets coming in.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    StreetsChange streets{.at = static_cast<uint32_t>(head),
                          .out = {std::make_move_iterator(before.begin() + static_cast<std::ptrdiff_t>(head)),
                                  std::make_move_iterator(before.end() - static_cast<std::ptrdiff_t>(tail))},
                          .inCount = static_cast<uint32_t>(after.size() - head - tail)};

    // The recorded values are moved into the step, so the edit's buffers are spent afterwards.
    step = RowsStep(before_, std::move(out), std::move(in), std::move(numbersBefore_), std::move(numbersAfter),
                    std::move(streets));
    return true;
}
