#include "undo_history.h"

namespace {

const std::string kNone;

}  // namespace

void UndoHistory::Record(std::string name, RowsStep step) {
    if (step.Empty()) return;
    undone_.clear();
    // The saved state lay among the steps taken back: no way leads there now.
    if (saved_ > Position()) saved_ = -1;
    done_.push_back({std::move(name), std::move(step)});
    if (done_.size() > limit_) {
        done_.pop_front();
        ++dropped_;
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
bool UndoHistory::Apply(From& from, To& to, DatabaseModel& model) {
    if (from.empty()) return false;
    if (!from.back().step.Apply(model)) {
        Forget();
        return false;
    }
    lastPutIn_ = from.back().step.FirstPutIn();
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

bool UndoHistory::Undo(DatabaseModel& model) {
    return Apply(done_, undone_, model);
}

bool UndoHistory::Redo(DatabaseModel& model) {
    return Apply(undone_, done_, model);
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
    for (const Entry& e : done_) bytes += sizeof(Entry) + e.name.capacity() + e.step.MemoryBytes();
    for (const Entry& e : undone_) bytes += sizeof(Entry) + e.name.capacity() + e.step.MemoryBytes();
    return bytes;
}
