// The database window at 10k, 100k and 1M rows, in the real main window
// (headless): the refresh every command ends with (UpdateViews) without and
// with putting the rows in order, moving the current address line, and
// opening a file to its first painted window with the memory the open window
// holds. Fixture files are written to a temporary folder at run time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_measure.h"
#include "bench_rows.h"
#include "child_form.h"
#include "config.h"
#include "main_form.h"
#include "string_grid.h"

namespace {

// An entrance has one to six keys: about 30 000 addresses in 100 000 rows.
constexpr std::size_t kMaxKeysPerEntrance = 6;

// The main window in a temporary start folder, and the rows and files it
// opens.
class Bench {
public:
    Bench() : fixtures_(kMaxKeysPerEntrance) {
        config_ = std::make_unique<CfgClass>(fixtures_.Folder());
        MainFormHooks hooks;
        hooks.checkSingleInstance = [](const std::string&) { return true; };
        hooks.showRefusal = [](QWidget*) {};
        hooks.chooseDatabaseFile = [](TMainForm&) { return std::string(); };
        form_ = new TMainForm(*config_, std::move(hooks));
        form_->setGeometry(form_->screen()->availableGeometry());
        form_->show();
    }
    // The main form is gone when the benchmarks' main has closed the windows.
    ~Bench() { delete form_.data(); }

    TMainForm& Form() { return *form_; }
    RowFixtures& Fixtures() { return fixtures_; }

    // A new database window holding the rows in the program's order, shown.
    TChildForm* WindowWith(std::size_t n) {
        if (!form_->CreateDatabaseWindow()) return nullptr;
        auto* window = qobject_cast<TChildForm*>(form_->ChildForms().back());
        window->Model().Rows = fixtures_.Rows(n, true);
        window->UpdateViews(false);
        Settle();
        return window;
    }

    // Closes a window, which frees its rows at once.
    static void Close(TChildForm* window) {
        window->close();
        Settle();
    }

    static void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    RowFixtures fixtures_;  // first: its folder is the start folder
    std::unique_ptr<CfgClass> config_;
    QPointer<TMainForm> form_;
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

void SetCounters(benchmark::State& state, const TChildForm& window) {
    state.counters["addresses"] = static_cast<double>(window.Views().AddressCount());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}

// UpdateViews as a command that changed nothing ends with it. With the
// second argument 1, a command that moved one row out of its place (an
// edited address) ends with it: two rows swap places, untimed, and the
// refresh puts them back in order.
void BM_UpdateViews(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const bool resort = state.range(1) != 0;
    TChildForm* window = Shared().WindowWith(n);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    std::vector<BaseRecord>& rows = window->Model().Rows;
    std::mt19937_64 random(n);
    for (auto _ : state) {
        if (resort) {
            state.PauseTiming();
            std::swap(rows[random() % rows.size()], rows[random() % rows.size()]);
            state.ResumeTiming();
        }
        window->UpdateViews(resort);
    }
    SetCounters(state, *window);
    Bench::Close(window);
}
BENCHMARK(BM_UpdateViews)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"rows", "resort"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The Down key on the address grid: the selection follows, the key list of
// the new current line is rebuilt and written into the key grid. At the last
// line, Home (untimed) starts again from the top.
void BM_MoveCurrentLine(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    TChildForm* window = Shared().WindowWith(n);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    StringGrid& grid = *window->SG_Streets;
    grid.setFocus();
    auto press = [&grid](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&grid, &event);
    };
    int moved = 0;
    for (auto _ : state) {
        if (grid.Row() >= grid.RowCount() - 1) {
            state.PauseTiming();
            press(Qt::Key_Home);
            state.ResumeTiming();
        }
        const int before = grid.Row();
        press(Qt::Key_Down);
        moved += grid.Row() != before ? 1 : 0;
    }
    if (moved != static_cast<int>(state.iterations())) state.SkipWithError("the current line did not move");
    SetCounters(state, *window);
    Bench::Close(window);
}
BENCHMARK(BM_MoveCurrentLine)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("rows")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Watches a widget for its next paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Open as the main window's Open does it (load, default keys, order, views),
// until the address grid has been painted with the rows. The heap then held,
// against the file's size, is what the open window costs; counting it and
// closing the window are not timed. The processor time of the whole process
// (both reading threads) is counted beside the wall time. Second argument:
// the file in the program's order (1), as this program saves it, or
// shuffled (0).
void BM_OpenToFirstPaint(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string& path = Shared().Fixtures().File(n, state.range(1) != 0);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    TMainForm& form = Shared().Form();
    double heap = 0;
    std::size_t addresses = 0;
    CpuTime cpu;
    for (auto _ : state) {
        state.PauseTiming();
        Bench::Settle();
        SettleFreedMemory();
        const std::size_t before = HeapInUse();
        const CpuTime start = CpuTime::Now();
        state.ResumeTiming();
        if (!form.OpenDatabaseFile(path)) {
            state.SkipWithError("not opened");
            return;
        }
        auto* window = qobject_cast<TChildForm*>(form.ChildForms().back());
        PaintWatch watch(*window->SG_Streets->viewport());
        while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        cpu += CpuTime::Now() - start;
        heap = static_cast<double>(HeapInUse() - before);
        addresses = window->Views().AddressCount();
        Bench::Close(window);
        state.ResumeTiming();
    }
    state.counters["heap_per_file_byte"] = heap / fileBytes;
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["addresses"] = static_cast<double>(addresses);
    SetCpuCounters(state, cpu);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(BM_OpenToFirstPaint)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"rows", "ordered"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
