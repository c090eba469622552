/*
 * Generates reproducible benchmark rows and caches them, with key database files written from
 * them, for each pair of size and order, for as long as a RowFixtures object lives. Rows builds a
 * set once with MakeRows; for the ordered variant it first passes the set through a
 * DatabaseModel's NormalizeDefaultKeys. File saves those rows with SaveKeyDatabase into the folder
 * Folder creates on its first call, and remembers the path. The destructor removes that folder and
 * everything in it, and SharedRowFixtures hands out one static instance, so every benchmark of a
 * run reuses the same data.
 */
#include "bench_rows.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "Cp1251.h"
#include "key_database.h"
#include "reporter.h"

std::vector<BaseRecord> MakeRows(std::size_t n) {
    // The size doubles as the seed, so MakeRows(100) gives the same rows as MakeRows(100, 100).
    return MakeRows(n, n);
}

std::vector<BaseRecord> MakeRows(std::size_t n, uint64_t seed, std::size_t maxKeys) {
    std::mt19937_64 random(seed);
    const std::string kinds[] = {cp1251::FromUtf8("улица "), cp1251::FromUtf8("проспект "),
                                 cp1251::FromUtf8("переулок ")};
    const std::string names[] = {cp1251::FromUtf8("Ленина"), cp1251::FromUtf8("Мира"),
                                 cp1251::FromUtf8("Маршала Жукова"), cp1251::FromUtf8("Садовая"),
                                 cp1251::FromUtf8("Щорса")};
    // About one street per 400 rows, plus five so that small sizes still get several: 100 000 rows
    // give 250 + 5 = 255 streets.
    const std::size_t streets = n / 400 + 5;
    const std::string comment = cp1251::FromUtf8("кв. 12, домофон старый");
    std::vector<BaseRecord> rows;
    rows.reserve(n);
    while (rows.size() < n) {
        BaseRecord address;
        const std::size_t s = random() % streets;
        // Kind and name come from s modulo 3 and 5, and the number is s itself, so street 7 is
        // kinds[1] + names[2] + " 7" wherever it is drawn.
        address.Street = kinds[s % 3] + names[s % 5] + " " + std::to_string(s);
        address.House = std::to_string(1 + random() % 150);
        // One house in eight gets a suffix, either the CP1251 letter or "/2", with even odds.
        if (random() % 8 == 0) address.House += random() % 2 ? cp1251::FromUtf8("а") : "/2";
        // Corpus is 0 for three addresses in four and 1 to 3 otherwise; the entrance that follows
        // is 0 to 8.
        address.Corpus = random() % 4 == 0 ? static_cast<int32_t>(1 + random() % 3) : 0;
        address.Entrance = static_cast<int32_t>(random() % 9);
        // An address gets 1 to maxKeys rows; the inner loop stops once the total reaches n, so the
        // last address may get fewer.
        const std::size_t keys = 1 + random() % maxKeys;
        for (std::size_t k = 0; k < keys && rows.size() < n; ++k) {
            // Each key row copies the address fields, then gets its own random 16-digit hex key
            // and, one time in three, the comment.
            BaseRecord row = address;
            static const char* hex = "0123456789ABCDEF";
            row.KeyHex.resize(16);
            for (auto& c : row.KeyHex) c = hex[random() % 16];
            if (random() % 3 == 0) row.Report = comment;
            // The first key of an address is the default nine times in ten and any later key one
            // time in ten, so some addresses have no default and some have several.
            row.KeyDef = k == 0 ? random() % 10 != 0 : random() % 10 == 0;
            rows.push_back(std::move(row));
        }
    }
    // Shuffling with the same engine keeps the output reproducible and scatters an address's keys
    // over the vector.
    std::shuffle(rows.begin(), rows.end(), random);
    return rows;
}

RowFixtures::~RowFixtures() {
    std::error_code ec;
    // Nothing is removed if Folder was never called or mkdtemp failed; errors during removal are
    // ignored.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

const std::vector<BaseRecord>& RowFixtures::Rows(std::size_t n, bool ordered) {
    // operator[] inserts an empty vector on the first lookup, and an empty vector means "not made
    // yet", so a request with n of 0 is rebuilt on every call.
    auto& rows = rows_[{n, ordered}];
    if (rows.empty()) {
        NullReporter report;
        DatabaseModel model(report);
        model.Rows = MakeRows(n, n, maxKeys_);
        // Only the ordered variant goes through NormalizeDefaultKeys; the model is a throwaway
        // with a NullReporter.
        if (ordered) model.NormalizeDefaultKeys();
        rows = std::move(model.Rows);
    }
    return rows;
}

const std::string& RowFixtures::File(std::size_t n, bool ordered) {
    auto& path = files_[{n, ordered}];
    if (path.empty()) {
        // The name carries the size and the order, for example keys-10000-ordered.dbf.
        path = Folder() + "/keys-" + std::to_string(n) + (ordered ? "-ordered" : "-shuffled") + ".dbf";
        NullReporter report;
        DatabaseModel model(report);
        // The cached rows are copied into the model, so the cache stays as it is for callers of
        // Rows.
        model.Rows = Rows(n, ordered);
        // A fixture that cannot be written ends the whole benchmark process with status 1.
        if (!SaveKeyDatabase(model, path)) {
            std::fprintf(stderr, "the fixture %s could not be written\n", path.c_str());
            std::exit(1);
        }
    }
    return path;
}

const std::string& RowFixtures::Folder() {
    if (folder_.empty()) {
        // mkdtemp replaces the six X in place with a unique suffix, which is why the pattern is a
        // writable std::string.
        std::string pattern = (std::filesystem::temp_directory_path() / "vestorin-bench-XXXXXX").string();
        // On failure folder_ stays empty, and the next call tries again.
        if (::mkdtemp(pattern.data())) folder_ = pattern;
    }
    return folder_;
}

RowFixtures& SharedRowFixtures() {
    // A function-local static: it is made on first use and destroyed at program exit, and its
    // destruction removes the folder.
    static RowFixtures fixtures;
    return fixtures;
}
