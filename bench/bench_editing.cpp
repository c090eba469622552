// The address dialog's Add on a database window of 100 000 and 1 000 000
// rows: the row appended after the duplicate check, the rows put in order
// and shown again, the added address made current with its default key, the
// street choice filled again, as pressing Ctrl+Enter does. A new address on
// a street of the database, and a new key of an address it has; and the
// first add after loading, which also moves the rows to a larger array. Beside
// them, the two parts of the refresh the time goes to, and what a duplicate
// check costs with an index made for it, against a search of every row.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPixmap>
#include <cstdio>
#include <memory>

#include "ExtMaskEdit.h"
#include "add_streets_dialog.h"
#include "bench_rows.h"
#include "bench_window_host.h"
#include "child_form.h"
#include "duplicate_index.h"
#include "qt_text.h"
#include "records.h"
#include "reporter.h"
#include "window_dialogs.h"
#include "window_host.h"

namespace {

// A window on `rows` rows in the program's order. With `room` their array
// has room for more, so that no add has to move the rows to a larger one.
std::unique_ptr<TChildForm> FormWithRows(BenchHost& host, std::size_t rows, bool room) {
    auto form = std::make_unique<TChildForm>(host);
    form->Model().Rows = SharedRowFixtures().Rows(rows, true);
    form->Model().CollectStreets();
    if (room) form->Model().Rows.reserve(rows + 1000);
    form->UpdateViews(false);
    return form;
}

// Ctrl+Enter in the dialog, prepared in `mode` on the row at `at`, with a
// house (mode 0) or a key (mode 1) no row has yet.
void BM_DialogAdd(benchmark::State& state, AddressDialogMode mode, bool room = true) {
    BenchHost host;
    const auto form = FormWithRows(host, static_cast<std::size_t>(state.range(0)), room);
    TAddStreetsDlg& dialog = *host.Dialogs().AddStreetsDlg;
    const BaseRecord at = form->Model().Rows[form->Model().Rows.size() / 2];
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dialog.PrepareDialog(*form, mode, at);
        dialog.CB_Streets->setEditText(ToQString(at.Street));
        if (mode == AddressDialogMode::kAddAddress) dialog.ED_House->setText(QStringLiteral("9%1").arg(n));
        char key[32];
        std::snprintf(key, sizeof key, "00%06X%08X", static_cast<unsigned>(n) & 0xFFFFFFu, 0xB0000001u);
        dialog.ME_KeyHex->fSetText(key);
        ++n;
        state.ResumeTiming();
        dialog.BTN_AddClick();
    }
    state.counters["rows"] = static_cast<double>(form->Model().Rows.size());
}

void BM_AddAddressThroughTheDialog(benchmark::State& state) {
    BM_DialogAdd(state, AddressDialogMode::kAddAddress);
}

void BM_AddKeyThroughTheDialog(benchmark::State& state) {
    BM_DialogAdd(state, AddressDialogMode::kAddKey);
}

// The first add after the rows were loaded: their array is full and moves to a larger one.
void BM_FirstAddKeyAfterLoading(benchmark::State& state) {
    BM_DialogAdd(state, AddressDialogMode::kAddKey, false);
}

// The two parts of the refresh that the add's time goes to, on their own:
// the order after one row was appended, and the refresh without ordering
// (derived lists, grids, command states).
void BM_OrderingOneAppendedRow(benchmark::State& state) {
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = SharedRowFixtures().Rows(static_cast<std::size_t>(state.range(0)), true);
    model.Rows.reserve(model.Rows.size() + 1000);
    BaseRecord added = model.Rows[model.Rows.size() / 2];
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        char key[32];
        std::snprintf(key, sizeof key, "00%06X%08X", static_cast<unsigned>(n++) & 0xFFFFFFu, 0xB0000001u);
        added.KeyHex = key;
        model.Rows.push_back(added);
        state.ResumeTiming();
        model.ReorderRows();
    }
}

void BM_RefreshWithoutOrdering(benchmark::State& state) {
    BenchHost host;
    const auto form = FormWithRows(host, static_cast<std::size_t>(state.range(0)), true);
    for (auto _ : state) form->UpdateViews(false);
}

const std::vector<BaseRecord>& RowsOf(std::size_t n) {
    return SharedRowFixtures().Rows(n, false);
}

// What the duplicate check costs once Rows changed: its index made and asked.
void BM_DuplicateIndexMadeAndAsked(benchmark::State& state) {
    const std::vector<BaseRecord>& rows = RowsOf(static_cast<std::size_t>(state.range(0)));
    BaseRecord fresh = rows[rows.size() / 2];
    fresh.KeyHex = "00FFFFFFB0000001";
    for (auto _ : state) {
        DuplicateIndex index(rows);
        benchmark::DoNotOptimize(index.Contains(fresh));
    }
}

// The same question answered by searching every row.
void BM_DuplicateSearch(benchmark::State& state) {
    const std::vector<BaseRecord>& rows = RowsOf(static_cast<std::size_t>(state.range(0)));
    BaseRecord fresh = rows[rows.size() / 2];
    fresh.KeyHex = "00FFFFFFB0000001";
    for (auto _ : state) {
        bool found = false;
        for (const BaseRecord& row : rows) found |= SameAddressAndKey(row, fresh);
        benchmark::DoNotOptimize(found);
    }
}

}  // namespace

BENCHMARK(BM_AddAddressThroughTheDialog)
    ->Arg(100000)
    ->Arg(1000000)
    ->MinTime(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AddKeyThroughTheDialog)
    ->Arg(100000)
    ->Arg(1000000)
    ->MinTime(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstAddKeyAfterLoading)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OrderingOneAppendedRow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefreshWithoutOrdering)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DuplicateIndexMadeAndAsked)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DuplicateSearch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
