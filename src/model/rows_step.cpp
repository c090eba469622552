/*
 * Applies a kept change of the rows in either direction. Apply checks Fits first. An in-place step
 * swaps twin rows where they stand. Any other step takes this side's rows out in one compacting
 * pass, puts the held rows back in one pass from the end, renumbers, and swaps the streets
 * stretch. The two sides then trade places, so the next Apply reverses the change.
 */
#include "rows_step.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>

namespace {

// Counts the capacity plus one byte for the terminating null; a capacity of 15 or less is taken to
// cost nothing beyond the string object.
std::size_t HeapOf(const std::string& text) {
    // Short texts live inside the string itself.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

std::size_t HeapOf(const BaseRecord& row) {
    return HeapOf(row.Street) + HeapOf(row.House) + HeapOf(row.KeyHex) + HeapOf(row.Report);
}

}  // namespace

// Only the address, key, report and key flag feed the hash, so rows that differ only in Number,
// Marked or Selected hash alike.
uint64_t StoredRowHash(const BaseRecord& row) {
    const std::hash<std::string_view> text;
    uint64_t h = AddressHash(row);
    h = HashCombine(h, text(row.KeyHex));
    h = HashCombine(h, text(row.Report));
    return HashCombine(h, row.KeyDef ? 1 : 0);
}

bool SameStoredRow(const BaseRecord& a, const BaseRecord& b) {
    return SameAddressAndKey(a, b) && a.Report == b.Report && a.KeyDef == b.KeyDef;
}

// inSize_ reads the parameter `out` before out_ takes it, which holds because inSize_ is declared
// ahead of out_. For example, 10 rows with 2 out and 3 in give 11.
RowsStep::RowsStep(std::size_t outSize, std::vector<StepRow> out, std::vector<StepRow> in, NumberExceptions outNumbers,
                   NumberExceptions inNumbers, StreetsChange streets)
    : outSize_(outSize),
      inSize_(outSize - out.size() + in.size()),
      out_(std::move(out)),
      in_(std::move(in)),
      outNumbers_(std::move(outNumbers)),
      inNumbers_(std::move(inNumbers)),
      streets_(std::move(streets)) {}

RowsStep RowsStep::InPlace(std::size_t rows, std::vector<StepRow> out, std::vector<StepRow> in) {
    RowsStep step(rows, std::move(out), std::move(in), {}, {}, {});
    step.inPlace_ = true;
    return step;
}

bool RowsStep::Fits(const DatabaseModel& model) const {
    const std::vector<BaseRecord>& rows = model.Rows;
    // The streets must also reach past this side's stretch, and every row put in must still stand
    // at its position with the same hash.
    if (rows.size() != inSize_ || model.Streets.size() < std::size_t{streets_.at} + streets_.inCount) return false;
    for (const StepRow& r : in_)
        if (r.pos >= rows.size() || StoredRowHash(rows[r.pos]) != r.hash) return false;
    // out_ is ascending, so its last position bounds all the others.
    return out_.empty() || out_.back().pos < outSize_;
}

bool RowsStep::Apply(DatabaseModel& model) {
    if (!Fits(model)) return false;
    std::vector<BaseRecord>& rows = model.Rows;
    if (inPlace_) {
        // Each row changes back where it stands; its Number and mark stay.
        for (std::size_t k = 0; k < out_.size(); ++k) {
            BaseRecord& row = rows[out_[k].pos];
            // After the swap the model holds the earlier value and out_[k].row holds the current
            // one. Number and Marked are copied back from it, then the current value becomes the
            // held row on the in_ side.
            std::swap(row, out_[k].row);
            row.Number = out_[k].row.Number;
            row.Marked = out_[k].row.Marked;
            in_[k].row = std::move(out_[k].row);
            out_[k].row = BaseRecord{};
        }
        std::swap(out_, in_);
        return true;
    }
    const std::size_t n = rows.size(), m = outSize_;
    // Rows before the first change stay where they are, Numbers included.
    const std::size_t first =
        std::min<std::size_t>(in_.empty() ? n : in_.front().pos, out_.empty() ? m : out_.front().pos);
    // Positions below `first` are not renumbered further down, so this side's exceptions there are
    // reset to position + 1.
    for (const auto& [pos, number] : inNumbers_)
        if (pos < first) rows[pos].Number = static_cast<int32_t>(pos + 1);

    // Take out this side's rows, in one pass.
    if (!in_.empty()) {
        // Compaction starts at the first row taken out. For example, 5 rows with in_ at 1 and 3
        // leave rows 0, 2 and 4 at positions 0 to 2, with size 3.
        std::size_t kept = in_.front().pos, k = 0;
        for (std::size_t r = kept; r < n; ++r) {
            if (k < in_.size() && in_[k].pos == r)
                in_[k++].row = std::move(rows[r]);
            else
                rows[kept++] = std::move(rows[r]);
        }
        rows.resize(kept);
    }
    // Marks are no part of a step: a row that comes back as its twin left keeps the twin's mark.
    for (StepRow& r : out_)
        if (r.twin >= 0) r.row.Marked = in_[static_cast<std::size_t>(r.twin)].row.Marked;
    // Put the other side's rows back, in one pass from the end.
    if (!out_.empty()) {
        // The rows left plus the held rows are exactly m, so the resize only grows. For example,
        // rows a, c, e with m = 4 and a held row at 2 become a, c, X, e.
        std::size_t kept = rows.size(), slot = m;
        rows.resize(m);
        for (std::size_t k = out_.size(); k-- > 0;) {
            while (slot > out_[k].pos + 1) rows[--slot] = std::move(rows[--kept]);
            rows[--slot] = std::move(out_[k].row);
            out_[k].row = BaseRecord{};
        }
    }
    // Every row from `first` on gets position + 1; the other side's exceptions then override.
    for (std::size_t i = first; i < m; ++i) rows[i].Number = static_cast<int32_t>(i + 1);
    for (const auto& [pos, number] : outNumbers_) rows[pos].Number = number;

    std::vector<std::string>& streets = model.Streets;
    const auto at = streets.begin() + streets_.at;
    std::vector<std::string> taken(std::make_move_iterator(at), std::make_move_iterator(at + streets_.inCount));
    streets.erase(at, at + streets_.inCount);
    streets.insert(streets.begin() + streets_.at, std::make_move_iterator(streets_.out.begin()),
                   std::make_move_iterator(streets_.out.end()));
    streets_.inCount = static_cast<uint32_t>(streets_.out.size());
    streets_.out = std::move(taken);

    std::swap(outSize_, inSize_);
    std::swap(out_, in_);
    std::swap(outNumbers_, inNumbers_);
    return true;
}

// Only out_ rows hold values; in_ rows are empty while they stand in the model, so only out_ texts
// are counted.
std::size_t RowsStep::MemoryBytes() const {
    std::size_t bytes = (out_.capacity() + in_.capacity()) * sizeof(StepRow);
    for (const StepRow& r : out_) bytes += HeapOf(r.row);
    bytes += (outNumbers_.capacity() + inNumbers_.capacity()) * sizeof(NumberExceptions::value_type);
    bytes += streets_.out.capacity() * sizeof(std::string);
    for (const std::string& street : streets_.out) bytes += HeapOf(street);
    return bytes;
}
