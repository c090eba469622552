/*
 * Keeps named entries of row steps for undo and redo. Record pushes onto done_, and Undo and Redo
 * move the newest entry between done_ and undone_ through one Apply. Position counts dropped
 * entries too, so it can be compared with the saved position.
 */
#include "undo_history.h"

namespace {

// A static empty name, so the returned reference stays valid.
const std::string kNone;

}  // namespace

void UndoHistory::Record(std::string name, RowsStep step, bool join) {
    if (step.Empty()) return;
    if (join && !done_.empty() && undone_.empty()) {
        done_.back().steps.push_back(std::move(step));
        return;
    }
    undone_.clear();
    // The saved state lay among the steps taken back: no way leads there now.
    if (saved_ > Position()) saved_ = -1;
    done_.push_back({std::move(name), {}});
    done_.back().steps.push_back(std::move(step));
    if (done_.size() > limit_) {
        done_.pop_front();
        ++dropped_;
        // With a limit of 100, the 101st entry drops the oldest and dropped_ becomes 1, so a saved
        // position of 0 can no longer be reached.
        if (saved_ >= 0 && saved_ < dropped_) saved_ = -1;
    }
}

const std::string& UndoHistory::UndoName() const {
    return done_.empty() ? kNone : done_.back().name;
}

const std::string& UndoHistory::RedoName() const {
    return undone_.empty() ? kNone : undone_.back().name;
}

template <class From, class To>
bool UndoHistory::Apply(From& from, To& to, bool undo, DatabaseModel& model) {
    if (from.empty()) return false;
    std::vector<RowsStep>& steps = from.back().steps;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        // Undo runs an entry's steps newest first; redo runs them oldest first.
        RowsStep& step = steps[undo ? steps.size() - 1 - k : k];
        // Only the first can find the rows changed past the history; the
        // others follow from it.
        if (!step.Apply(model)) {
            Forget();
            return false;
        }
        // This is overwritten for each step, so it ends with the first put-in row of the last step
        // applied.
        lastPutIn_ = step.FirstPutIn();
    }
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

bool UndoHistory::Undo(DatabaseModel& model) {
    return Apply(done_, undone_, true, model);
}

bool UndoHistory::Redo(DatabaseModel& model) {
    return Apply(undone_, done_, false, model);
}

void UndoHistory::Forget() {
    done_.clear();
    undone_.clear();
    dropped_ = 0;
    saved_ = -1;
}

void UndoHistory::MarkSaved() {
    saved_ = Position();
}

std::size_t UndoHistory::MemoryBytes() const {
    std::size_t bytes = 0;
    const auto add = [&bytes](const Entry& e) {
        bytes += sizeof(Entry) + e.name.capacity() + e.steps.capacity() * sizeof(RowsStep);
        for (const RowsStep& step : e.steps) bytes += step.MemoryBytes();
    };
    for (const Entry& e : done_) add(e);
    for (const Entry& e : undone_) add(e);
    return bytes;
}
