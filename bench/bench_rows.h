#pragma once
// Realistic rows for the benchmarks of the key database and the clipboard.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "records.h"

// Streets of realistic length, houses with letters and slashes, one to
// three keys per entrance, some comments, defaults missing or doubled here
// and there, all in no particular order. The same `n` and `seed` give the
// same rows; the seed is `n` unless given. An entrance has one to
// `maxKeys` keys (three unless given).
std::vector<BaseRecord> MakeRows(std::size_t n);
std::vector<BaseRecord> MakeRows(std::size_t n, uint64_t seed, std::size_t maxKeys = 3);

// Rows of MakeRows and key database files of them by size and order:
// shuffled, as another tool may leave a file, or in the program's order with
// one default per address, as this program saves it. The files are written
// to a temporary folder, which goes with the object.
class RowFixtures {
public:
    explicit RowFixtures(std::size_t maxKeys = 3) : maxKeys_(maxKeys) {}
    ~RowFixtures();
    RowFixtures(const RowFixtures&) = delete;
    RowFixtures& operator=(const RowFixtures&) = delete;

    const std::vector<BaseRecord>& Rows(std::size_t n, bool ordered);
    const std::string& File(std::size_t n, bool ordered);
    const std::string& Folder();

private:
    using Key = std::pair<std::size_t, bool>;
    std::size_t maxKeys_;
    std::string folder_;
    std::map<Key, std::vector<BaseRecord>> rows_;
    std::map<Key, std::string> files_;
};

// The fixtures of one to three keys per entrance, shared by every benchmark
// of a program for its whole run, so that each size is made once.
RowFixtures& SharedRowFixtures();
