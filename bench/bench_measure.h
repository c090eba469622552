#pragma once
// What a benchmark measures beside the wall time: the heap its data holds,
// counted by the C library's allocator, and the processor time of the process.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdlib>

// Bytes in use, blocks of their own (mmap) included.
inline std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The allocator sorts freed small blocks into its free lists only when a
// larger block is asked for or freed; after a million freed texts that takes
// a quarter of a second, which would land in the next timed operation. One
// such request here does it outside the timing, and keeps the memory.
inline void SettleFreedMemory() {
    void* probe = std::malloc(4096);
    benchmark::DoNotOptimize(probe);
    std::free(probe);
}

// Processor time of the whole process, every thread, in the program and in
// the system; beside the wall time it shows what waited (the disk, a
// processor shared with other work).
struct CpuTime {
    double user = 0, system = 0;

    static CpuTime Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return {Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
    }
    static double Seconds(const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    }
    CpuTime& operator+=(const CpuTime& other) {
        user += other.user;
        system += other.system;
        return *this;
    }
    CpuTime operator-(const CpuTime& other) const { return {user - other.user, system - other.system}; }
};

inline void SetCpuCounters(benchmark::State& state, const CpuTime& total) {
    state.counters["user_s"] = benchmark::Counter(total.user, benchmark::Counter::kAvgIterations);
    state.counters["sys_s"] = benchmark::Counter(total.system, benchmark::Counter::kAvgIterations);
}
