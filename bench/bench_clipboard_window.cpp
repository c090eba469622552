// The clipboard commands through the database window, on a window holding
// 100 000 rows: what Paste and the import cost with the window's own part
// (reading the clipboard, refreshing the lists and both grids), and what
// the paste commands' states cost at a repaint, with the clipboard as it
// was and after it changed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <memory>
#include <string>

#include "bench_window_host.h"
#include "child_form.h"
#include "clipboard_texts.h"
#include "qt_text.h"

namespace {

struct Window {
    Window() : form(ShownForm(host)) {}
    // A window as the database opened: its rows and lists, the first line current.
    void Reset() {
        form->Model().Rows = ClipboardDatabaseRows();
        form->UpdateViews(false);
    }
    BenchHost host;
    std::unique_ptr<TChildForm> form;
};

void SetClipboard(const std::string& text) {
    QApplication::clipboard()->setText(ToQString(text));
}

template <class Command>
void TimeCommand(benchmark::State& state, const std::string& text, Command command) {
    Window window;
    SetClipboard(text);
    std::size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Reset();
        state.ResumeTiming();
        command(*window.form);
        added = window.form->Model().Rows.size() - kClipboardDatabaseRows;
    }
    state.counters["rows_added"] = static_cast<double>(added);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}

void BM_WindowPaste(benchmark::State& state) {
    TimeCommand(state, AddressText(static_cast<std::size_t>(state.range(0))),
                [](TChildForm& form) { form.ActMenu_PasteExecute(); });
}

void BM_WindowImport(benchmark::State& state) {
    TimeCommand(state, SpreadsheetText(static_cast<std::size_t>(state.range(0))),
                [](TChildForm& form) { form.BTN_ImportExcelClick(); });
}

// A repaint with the clipboard as it was at the last one.
void BM_PasteCommandsSameClipboard(benchmark::State& state) {
    Window window;
    window.Reset();
    SetClipboard(AddressText(static_cast<std::size_t>(state.range(0))));
    window.form->UpdatePasteCommands();
    for (auto _ : state) window.form->UpdatePasteCommands();
    state.counters["checks"] = window.form->PasteCheck().Checks();
}

// The first repaint after the clipboard changed: its text read and checked
// twice, as every repaint did before the verdicts were kept.
void BM_PasteCommandsNewClipboard(benchmark::State& state) {
    Window window;
    window.Reset();
    const std::string text = AddressText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SetClipboard(text);
        state.ResumeTiming();
        window.form->UpdatePasteCommands();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}

#define CLIPBOARD_LINES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()

BENCHMARK(BM_WindowPaste) CLIPBOARD_LINES;
BENCHMARK(BM_WindowImport) CLIPBOARD_LINES;
BENCHMARK(BM_PasteCommandsSameClipboard)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteCommandsNewClipboard) CLIPBOARD_LINES;

}  // namespace
