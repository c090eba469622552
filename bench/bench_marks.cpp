// Marks, filters, quick searches and undo of the database window on 100 000
// and 1 000 000 realistic rows: the commands as the window runs them (the
// refresh of both grids included), and the work below the window on its own.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <map>
#include <memory>

#include "GradientCheck.h"
#include "XpButton.h"
#include "bench_measure.h"
#include "bench_rows.h"
#include "bench_window_host.h"
#include "child_form.h"
#include "filter_search.h"
#include "reporter.h"
#include "rows_edit.h"
#include "string_grid.h"
#include "undo_history.h"

namespace {

// Rows in the program's order with one default per address, as a file this
// program saved opens.
const std::vector<BaseRecord>& OrderedRows(std::size_t n) {
    return SharedRowFixtures().Rows(n, true);
}

// Marks every other address: half of the addresses.
void MarkHalf(DatabaseModel& model, const DatabaseViews& views) {
    for (std::size_t line = 0; line < views.AddressCount(); line += 2)
        model.Rows[views.AddressMembers(line).front()].Marked = true;
}

// One window per size, shown, kept for the whole run; the benchmarks' main
// deletes it, so the map only watches it.
TChildForm& Window(std::size_t n) {
    static BenchHost host;
    static std::map<std::size_t, QPointer<TChildForm>> forms;
    QPointer<TChildForm>& form = forms[n];
    if (!form) form = ShownForm(host).release();
    return *form;
}

// The window on fresh rows with half the addresses marked and no filter.
TChildForm& FreshWindow(std::size_t n) {
    TChildForm& form = Window(n);
    if (form.CHG_FilterSelect->Checked()) form.CHG_FilterSelect->Click();
    if (form.CHG_FilterStreets->Checked()) form.CHG_FilterStreets->Click();
    form.Model().Rows = OrderedRows(n);
    form.Model().CollectStreets();
    form.SetModified();  // rows put in without a step: no history
    form.UpdateViews(false);
    MarkHalf(form.Model(), form.Views());
    form.UpdateViews(false);
    SettleFreedMemory();
    return form;
}

void RowCounters(benchmark::State& state) {
    state.counters["rows"] = static_cast<double>(state.range(1));
}

// Delete marked (marked:1) or unmarked (marked:0) with half the addresses
// marked: the whole command, the refresh of both grids included.
void BM_DeleteLines(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        TChildForm& form = FreshWindow(n);
        state.ResumeTiming();
        (state.range(0) ? form.ActMenu_DeleteSelect : form.ActMenu_DeleteUnselect)->trigger();
        state.PauseTiming();
        if (form.Model().Rows.size() >= n) state.SkipWithError("nothing was deleted");
        state.ResumeTiming();
    }
    RowCounters(state);
}
BENCHMARK(BM_DeleteLines)
    ->ArgNames({"marked", "rows"})
    ->ArgsProduct({{1, 0}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same below the window: the rows to take, the edit with its reorder,
// the step recorded, and the filtered rows and address lines built again.
void BM_DeleteLinesModel(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(1));
    NullReporter report;
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseModel model(report);
        model.Rows = OrderedRows(n);
        DatabaseViews views(model);
        views.Build();
        MarkHalf(model, views);
        views.Build();
        // Freeing the rows and the step is closing the window, not deleting.
        auto history = std::make_unique<UndoHistory>();
        state.ResumeTiming();
        {
            RowsEdit edit(model);
            edit.Remove(RowsOfLines(model, views, state.range(0) != 0));
            edit.Reorder();
            RowsStep step;
            edit.Finish(step);
            history->Record("delete", std::move(step));
        }
        views.Build();
        state.PauseTiming();
        history.reset();
        model.Rows = {};
        SettleFreedMemory();
        state.ResumeTiming();
    }
    RowCounters(state);
}
BENCHMARK(BM_DeleteLinesModel)
    ->ArgNames({"marked", "rows"})
    ->ArgsProduct({{1, 0}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A click on a filter panel: filter:0 marks, filter:1 streets (text "а",
// which most streets have); on:1 switches on, on:0 off.
void BM_FilterSwitch(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(2));
    TChildForm& form = FreshWindow(n);
    TGradientCheck* panel = state.range(0) ? form.CHG_FilterStreets : form.CHG_FilterSelect;
    form.ED_FilterStreets->setText(QStringLiteral("а"));
    const bool on = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (panel->Checked() == on) panel->Click();
        state.ResumeTiming();
        panel->Click();
    }
    state.counters["lines"] = static_cast<double>(form.Views().AddressCount());
    if (panel->Checked()) panel->Click();
    state.counters["rows"] = static_cast<double>(n);
}
BENCHMARK(BM_FilterSwitch)
    ->ArgNames({"filter", "on", "rows"})
    ->ArgsProduct({{0, 1}, {1, 0}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// "Find next" with a text nothing has, the slowest case: the street search
// reads every line of the address grid and comes round to line 1; the key
// search, from the last key line of the first address, reads every row of
// the database, comes round to the first address and reads them all again.
void BM_FindNext(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(1));
    TChildForm& form = FreshWindow(n);
    const bool keys = state.range(0) != 0;
    // Hex digits, so that every key has to be spaced out and read.
    (keys ? form.ED_SearchKeys : form.ED_SearchStreets)->setText(QStringLiteral("ff ff ff ff ff"));
    for (auto _ : state) {
        state.PauseTiming();
        form.GoToAddressLine(0);
        form.SG_Keys->SetRow(form.SG_Keys->RowCount() - 1);
        state.ResumeTiming();
        (keys ? form.BTN_SearchKeys : form.BTN_SearchStreets)->click();
    }
    (keys ? form.ED_SearchKeys : form.ED_SearchStreets)->clear();
    RowCounters(state);
}
BENCHMARK(BM_FindNext)
    ->ArgNames({"keys", "rows"})
    ->ArgsProduct({{0, 1}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The positions of the address in the middle of the rows.
std::vector<uint32_t> MiddleAddress(const DatabaseModel& model) {
    const std::vector<BaseRecord>& rows = model.Rows;
    std::size_t first = rows.size() / 2;
    while (first > 0 && SameAddress(rows[first - 1], rows[first])) --first;
    std::vector<uint32_t> positions;
    for (std::size_t i = first; i < rows.size() && SameAddress(rows[i], rows[first]); ++i)
        positions.push_back(static_cast<uint32_t>(i));
    return positions;
}

// The heap a recorded deletion of the middle address holds once the edit's
// own scratch is gone, measured on a table of its own.
double HeapOfDeletionStep(std::size_t n) {
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = OrderedRows(n);
    UndoHistory history;
    SettleFreedMemory();
    const std::size_t before = HeapInUse();
    {
        RowsEdit edit(model);
        edit.Remove(MiddleAddress(model));
        edit.Reorder();
        RowsStep step;
        edit.Finish(step);
        history.Record("delete", std::move(step));
    }
    SettleFreedMemory();
    return static_cast<double>(HeapInUse()) - static_cast<double>(before);
}

// Undo of the deletion of one address in the middle of the table: window:1
// as Ctrl+Z runs it (the refresh included), window:0 the history alone.
// Counters: the rows the step holds, the heap it holds by its own count
// (its rows' texts included) and, for window:0, what the heap in use grew by.
void BM_UndoDeleteAddress(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(1));
    const bool window = state.range(0) != 0;
    NullReporter report;
    DatabaseModel own(report);
    UndoHistory history;
    TChildForm* form = window ? &FreshWindow(n) : nullptr;
    DatabaseModel& model = window ? form->Model() : own;
    if (!window) model.Rows = OrderedRows(n);
    double held = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (window) {
            form->ChangeRows("delete", [&](RowsEdit& edit) {
                edit.Remove(MiddleAddress(model));
                edit.Reorder();
            });
        } else {
            RowsEdit edit(model);
            edit.Remove(MiddleAddress(model));
            edit.Reorder();
            RowsStep step;
            edit.Finish(step);
            history.Record("delete", std::move(step));
        }
        held = static_cast<double>(n - model.Rows.size());
        bytes = static_cast<double>((window ? form->History() : history).MemoryBytes());
        state.ResumeTiming();
        window ? form->ActMenu_UndoExecute() : void(history.Undo(model));
        state.PauseTiming();
        if (model.Rows.size() != n) state.SkipWithError("undo did not bring the rows back");
        state.ResumeTiming();
    }
    state.counters["step_rows"] = held;
    state.counters["step_bytes"] = bytes;
    if (!window) state.counters["heap_growth"] = HeapOfDeletionStep(n);
    RowCounters(state);
}
BENCHMARK(BM_UndoDeleteAddress)
    ->ArgNames({"window", "rows"})
    ->ArgsProduct({{1, 0}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
