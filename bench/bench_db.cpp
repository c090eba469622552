// The key database at 10k, 100k and 1M rows: loading, the program's order,
// default-key normalisation, saving and collecting marked entries, beside
// `cat FILE > /dev/null` of the same files; `vestorin-cli list` beside
// python3-dbfread iterating the same file. Fixture files are written to a
// temporary folder at run time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench_measure.h"
#include "bench_rows.h"
#include "key_database.h"
#include "marked_entries.h"
#include "records.h"
#include "reporter.h"

namespace {

void SetRowCounters(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}

// Reads the fixture file with `open` each time; the heap the loaded model
// holds is counted against the file's size. Counting the heap and freeing
// the rows afterwards (which is closing, not opening) are not timed.
void TimeFromFile(benchmark::State& state, int (*open)(DatabaseModel&, const std::string&)) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string& path = SharedRowFixtures().File(n, state.range(1) != 0);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    NullReporter report;
    double heap = 0;
    CpuTime cpu;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<DatabaseModel>(report);
        SettleFreedMemory();
        const std::size_t before = HeapInUse();
        const CpuTime start = CpuTime::Now();
        state.ResumeTiming();
        benchmark::DoNotOptimize(open(*model, path));
        state.PauseTiming();
        cpu += CpuTime::Now() - start;
        heap = static_cast<double>(HeapInUse() - before);
        model.reset();
        state.ResumeTiming();
    }
    SetCpuCounters(state, cpu);
    state.counters["heap_per_file_byte"] = heap / fileBytes;
    state.counters["file_MB"] = fileBytes / 1e6;
    SetRowCounters(state);
}

void BM_Load(benchmark::State& state) {
    TimeFromFile(state, [](DatabaseModel& model, const std::string& path) { return LoadKeyDatabase(model, path); });
}

// What opening a file costs: load, one default per address, the order.
void BM_OpenKeyDatabase(benchmark::State& state) {
    TimeFromFile(state, [](DatabaseModel& model, const std::string& path) { return OpenKeyDatabase(model, path); });
}

// One model operation on a fresh copy of the rows each time; copying the
// rows and freeing the model afterwards are not timed.
template <class Operation>
void TimeOnRows(benchmark::State& state, Operation operation) {
    const auto& rows = SharedRowFixtures().Rows(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    NullReporter report;
    for (auto _ : state) {
        state.PauseTiming();
        SettleFreedMemory();  // so that the copy's texts lie in row order, as loading leaves them
        auto model = std::make_unique<DatabaseModel>(report);
        model->Rows = rows;
        state.ResumeTiming();
        operation(*model);
        benchmark::DoNotOptimize(model->Rows.data());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    SetRowCounters(state);
}

void BM_ReorderRows(benchmark::State& state) {
    TimeOnRows(state, [](DatabaseModel& model) { model.ReorderRows(); });
}

void BM_NormalizeDefaultKeys(benchmark::State& state) {
    TimeOnRows(state, [](DatabaseModel& model) { model.NormalizeDefaultKeys(); });
}

// The system calls of a save, with the time spent flushing the file to the
// disk counted apart: that part is the disk's, not the program's.
class TimedSyncOps : public FileOps {
public:
    int Sync(int fd) override {
        const auto start = std::chrono::steady_clock::now();
        const int result = FileOps::Sync(fd);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    }
    double seconds = 0;
};

void BM_Save(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = SharedRowFixtures().Rows(n, true);
    const std::string path = SharedRowFixtures().Folder() + "/saved.dbf";
    SettleFreedMemory();
    TimedSyncOps ops;
    const CpuTime start = CpuTime::Now();
    for (auto _ : state) benchmark::DoNotOptimize(SaveKeyDatabase(model, path, ops));
    SetCpuCounters(state, CpuTime::Now() - start);
    std::filesystem::remove(path);
    state.counters["flush_s"] = benchmark::Counter(ops.seconds, benchmark::Counter::kAvgIterations);
    SetRowCounters(state);
}

// Runs a shell command; the benchmark fails when it does.
bool Run(benchmark::State& state, const std::string& command) {
    if (std::system(command.c_str()) == 0) return true;
    state.SkipWithError(("failed: " + command).c_str());
    return false;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The floor of any reader: the fixture file copied out of the page cache by
// `cat`, process start included. Saving writes the same bytes as the file in
// the program's order.
void BM_CatFile(benchmark::State& state) {
    const std::string& path = SharedRowFixtures().File(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const std::string command = "cat " + Quoted(path) + " > /dev/null";
    if (!Run(state, command)) return;  // into the page cache
    for (auto _ : state)
        if (!Run(state, command)) break;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// What a user waits for: the whole `vestorin-cli list` process, its output
// thrown away.
void BM_CliList(benchmark::State& state) {
    const std::string& path = SharedRowFixtures().File(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const std::string command = Quoted(VESTORIN_CLI) + " list " + Quoted(path) + " > /dev/null";
    if (!Run(state, command)) return;
    for (auto _ : state)
        if (!Run(state, command)) break;
    SetRowCounters(state);
}

// python3-dbfread iterating the same file, timed by Python itself around
// opening the table and the loop, without the interpreter's start.
void BM_DbfreadIterate(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string& path = SharedRowFixtures().File(n, state.range(1) != 0);
    const std::string command =
        "/usr/bin/python3 -c 'import sys, time, dbfread\n"
        "start = time.perf_counter()\n"
        "rows = sum(1 for _ in dbfread.DBF(sys.argv[1], encoding=\"cp1251\"))\n"
        "print(time.perf_counter() - start, rows)' " +
        Quoted(path);
    for (auto _ : state) {
        FILE* python = ::popen(command.c_str(), "r");
        double seconds = -1;
        unsigned long rows = 0;
        const bool read = python && std::fscanf(python, "%lf %lu", &seconds, &rows) == 2;
        const int status = python ? ::pclose(python) : -1;
        if (!read || status != 0 || rows != n) {
            state.SkipWithError("python3-dbfread did not read the file (is it installed?)");
            break;
        }
        state.SetIterationTime(seconds);
    }
    SetRowCounters(state);
}

// Marks at the end of the table, so that the walk covers every row.
void BM_CollectMarkedEntries(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = SharedRowFixtures().Rows(n, true);
    for (std::size_t i = n > 3000 ? n - 3000 : 0; i < n; ++i) model.Rows[i].Marked = true;
    std::vector<BaseRecord> entries;
    SettleFreedMemory();
    for (auto _ : state) {
        CollectMarkedEntries(model, entries, 1000);
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    SetRowCounters(state);
}

// The second argument: 0 shuffled rows or file, 1 in the program's order.
#define DB_SIZES_AND_ORDERS \
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()
#define DB_SIZES ->ArgsProduct({{10000, 100000, 1000000}, {1}})->Unit(benchmark::kMillisecond)->UseRealTime()

BENCHMARK(BM_Load) DB_SIZES_AND_ORDERS;
BENCHMARK(BM_OpenKeyDatabase) DB_SIZES_AND_ORDERS;
BENCHMARK(BM_ReorderRows) DB_SIZES_AND_ORDERS;
BENCHMARK(BM_NormalizeDefaultKeys) DB_SIZES_AND_ORDERS;
BENCHMARK(BM_Save) DB_SIZES;
BENCHMARK(BM_CollectMarkedEntries) DB_SIZES;
BENCHMARK(BM_CatFile) DB_SIZES_AND_ORDERS;
BENCHMARK(BM_CliList)->ArgsProduct({{100000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DbfreadIterate)->ArgsProduct({{100000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
