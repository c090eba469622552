// The clipboard's text formats at 1 000, 10 000 and 100 000 lines: pasting
// address text and importing spreadsheet text into a 100 000-row database
// (the parse with its duplicate tests, then the default keys and the order,
// as the window's commands do), and the check-only parse that decides
// whether Paste is enabled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "clipboard_text.h"
#include "clipboard_texts.h"
#include "records.h"
#include "reporter.h"
#include "spreadsheet_import.h"

namespace {

// One command on a fresh copy of the database each time; copying and
// freeing are not timed.
template <class Command>
void TimeIntoDatabase(benchmark::State& state, const std::string& text, Command command) {
    NullReporter report;
    std::size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<DatabaseModel>(report);
        model->Rows = ClipboardDatabaseRows();
        state.ResumeTiming();
        benchmark::DoNotOptimize(command(*model, text));
        model->NormalizeDefaultKeys();
        state.PauseTiming();
        added = model->Rows.size() - kClipboardDatabaseRows;
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows_added"] = static_cast<double>(added);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}

void BM_PasteAddressText(benchmark::State& state) {
    const std::string text = AddressText(static_cast<std::size_t>(state.range(0)));
    TimeIntoDatabase(state, text,
                     [](DatabaseModel& model, const std::string& t) { return ParseAddressText(model, t, false); });
}

void BM_ImportSpreadsheetText(benchmark::State& state) {
    const std::string text = SpreadsheetText(static_cast<std::size_t>(state.range(0)));
    TimeIntoDatabase(state, text,
                     [](DatabaseModel& model, const std::string& t) { return ImportSpreadsheetText(model, t); });
}

// The check of a clipboard holding address text: what the paste commands'
// enabled state costs when it is parsed again.
void BM_CheckAddressText(benchmark::State& state) {
    const std::string text = AddressText(static_cast<std::size_t>(state.range(0)));
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = ClipboardDatabaseRows();
    for (auto _ : state) benchmark::DoNotOptimize(ParseAddressText(model, text, true));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}

#define CLIPBOARD_LINES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()

BENCHMARK(BM_PasteAddressText) CLIPBOARD_LINES;
BENCHMARK(BM_ImportSpreadsheetText) CLIPBOARD_LINES;
BENCHMARK(BM_CheckAddressText) CLIPBOARD_LINES;

}  // namespace
