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

bool UndoHistory::Undo(DatabaseModel& model) {
    if (done_.empty()) return false;
    if (!done_.back().step.Apply(model)) {
        Forget();
        return false;
    }
    lastPutIn_ = done_.back().step.FirstPutIn();
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool UndoHistory::Redo(DatabaseModel& model) {
    if (undone_.empty()) return false;
    if (!undone_.back().step.Apply(model)) {
        Forget();
        return false;
    }
    lastPutIn_ = undone_.back().step.FirstPutIn();
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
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
