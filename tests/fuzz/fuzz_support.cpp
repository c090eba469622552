/*
 * Writes each fuzz input to a named file in a scratch folder of this process, and aborts the run
 * when a checked property fails. The folder is made on first use through a function-local static.
 * It goes under /dev/shm when that directory exists, otherwise under the system temp directory,
 * and is named after the process id; its destructor removes it at normal exit. ScratchFile keeps
 * each name's full path in a static map, so every call returns the same reference and rewrites the
 * file, truncated, with the new input.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace {

// Removed when the run ends normally; a crash leaves it for looking at.
struct ScratchFolder {
    ScratchFolder() {
        namespace fs = std::filesystem;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = (base / ("vestorin-fuzz-" + std::to_string(::getpid()))).string();
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

ScratchFolder& Folder() {
    static ScratchFolder folder;
    return folder;
}

}  // namespace

std::string ScratchPath(std::string_view name) {
    return Folder().path + "/" + std::string(name);
}

const std::string& ScratchFile(std::string_view name, const uint8_t* data, std::size_t size) {
    // std::less<> lets find take the string_view without building a std::string; entries are never
    // erased, and std::map keeps element references valid, so the returned reference lasts the
    // run.
    static std::map<std::string, std::string, std::less<>> paths;
    auto it = paths.find(name);
    if (it == paths.end()) it = paths.emplace(std::string(name), ScratchPath(name)).first;
    std::ofstream file(it->second, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    // A file that could not be written in full counts as a finding, so a reader is never run on
    // some other content than the input.
    if (!file) FuzzCheck(false, "the scratch file could not be written");
    return it->second;
}

void FuzzCheck(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
