#pragma once
// Realistic rows for the benchmarks of the key database and the clipboard.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "records.h"

// Streets of realistic length, houses with letters and slashes, one to
// three keys per entrance, some comments, defaults missing or doubled here
// and there, all in no particular order. The same `n` and `seed` give the
// same rows; the seed is `n` unless given.
std::vector<BaseRecord> MakeRows(std::size_t n);
std::vector<BaseRecord> MakeRows(std::size_t n, uint64_t seed);

// The heap in use (glibc's count, mmapped blocks included).
std::size_t HeapInUse();
// The allocator sorts freed small blocks into its free lists only when a
// larger block is asked for; after a million freed texts that takes a
// quarter of a second, which would land in the next timed operation (and
// the count of the heap in use is right only after it). One such request
// does it outside the timing, and keeps the memory.
void SettleFreedMemory();
