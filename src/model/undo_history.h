#pragma once
// The undo and redo history of one database window: the steps done, newest
// last, at most `limit` of them, the steps taken back, and where the rows
// equal the file they were last read from or saved to.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "records.h"
#include "rows_step.h"

class UndoHistory {
public:
    static constexpr std::size_t kDefaultLimit = 100;

    explicit UndoHistory(std::size_t limit = kDefaultLimit) : limit_(limit < 1 ? 1 : limit) {}

    // A step just done, under a name for the status line; the steps taken
    // back are dropped. An empty step is no step. With `join` the step is
    // the rest of the newest one (a command that changes the rows again after
    // its refresh): they are undone and redone together, under its name.
    void Record(std::string name, RowsStep step, bool join = false);

    bool CanUndo() const { return !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    const std::string& UndoName() const;  // "" when there is nothing to undo
    const std::string& RedoName() const;
    std::size_t UndoCount() const { return done_.size(); }

    // Takes back the newest step, or does again the step last taken back.
    // False when there is none, or when the rows are not as the step expects
    // (the history is then emptied: it no longer fits the rows).
    bool Undo(DatabaseModel& model);
    bool Redo(DatabaseModel& model);
    // The first position of a row the last Undo or Redo put in; -1 for none.
    int LastPutIn() const { return lastPutIn_; }

    // The rows were changed without a step: no step fits them any more, and
    // they no longer equal the file.
    void Forget();
    // The rows now equal the file (read or saved).
    void MarkSaved();
    bool AtSavedState() const { return saved_ == Position(); }

    // How many steps, counted from the first ever recorded, led to the rows as they are.
    int64_t Position() const { return dropped_ + static_cast<int64_t>(done_.size()); }
    std::size_t MemoryBytes() const;

private:
    struct Entry {
        std::string name;
        std::vector<RowsStep> steps;  // in the order they were done
    };
    // Applies the newest entry of `from` (its steps backwards when undoing)
    // and moves it over to `to`.
    template <class From, class To>
    bool Apply(From& from, To& to, bool undo, DatabaseModel& model);

    std::size_t limit_;
    std::deque<Entry> done_;
    std::vector<Entry> undone_;  // the next to redo last
    int64_t dropped_ = 0;        // steps dropped off the old end
    int64_t saved_ = 0;          // the position that equals the file; -1 none
    int lastPutIn_ = -1;
};
