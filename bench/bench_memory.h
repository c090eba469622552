#pragma once
// The heap a benchmark's data holds, counted by the C library's allocator.

#include <benchmark/benchmark.h>
#include <malloc.h>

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
