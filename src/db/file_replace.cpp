/*
 * Carries out ReplacingFile's save in three steps. Prepare clears leftover temporary files of dead
 * processes and creates an empty, exclusively reserved temporary file beside the target. The
 * caller then writes that file by its TempPath. Commit flushes it, gives it the target's
 * permissions, renames it over the target and flushes the folder. The destructor deletes the
 * temporary file unless Commit succeeded, so Prepare must come first and Commit last.
 */
#include "file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>
#include <vector>

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // No slash gives "." and a slash at the start gives "/"; for example "dir/f" gives "dir" and
    // "/f" gives "/".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ".NAME.PID-N.tmp": hidden, beside NAME, and telling whose it is.
std::string TempName(const std::string& base, long pid, unsigned n) {
    return "." + base + "." + std::to_string(pid) + "-" + std::to_string(n) + ".tmp";
}

bool AllDigits(std::string_view text) {
    // At most 18 digits, which always fit in a 64-bit integer for std::stol.
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The PID in a name that TempName made, 0 for any other name.
long TempNamePid(std::string_view name) {
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(kEnd)) return 0;
    name.remove_suffix(kEnd.size());
    const auto dot = name.rfind('.');
    const auto dash = name.rfind('-');
    // The dot must leave at least one character of NAME after the leading dot, and the dash must
    // come after it; ".a.dbf.123-4.tmp" gives pid "123" and n "4".
    if (dot == std::string_view::npos || dot < 2 || dash == std::string_view::npos || dash < dot) return 0;
    const std::string_view pid = name.substr(dot + 1, dash - dot - 1), n = name.substr(dash + 1);
    if (!AllDigits(pid) || !AllDigits(n)) return 0;
    return std::stol(std::string(pid));
}

// A save killed part-way leaves its temporary file; once its process is gone
// nothing else will remove it.
void RemoveLeftovers(const std::string& folder, FileOps& ops) {
    std::vector<std::string> names;
    // An empty folder means the current directory.
    if (!ops.RegularFiles(folder.empty() ? "." : folder, names)) return;
    for (const auto& name : names) {
        const long pid = TempNamePid(name);
        // `folder` is empty or ends in '/', so the joined path names the file. A file of this
        // process, or of one still running, is kept.
        if (pid > 0 && pid != ::getpid() && !ops.ProcessRuns(pid)) ops.Remove(folder + name);
    }
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target, FileOps& ops) : target_(std::move(target)), ops_(ops) {}

ReplacingFile::~ReplacingFile() {
    // After Commit the temporary name is the target's own file, so it must not be removed.
    if (!temp_.empty() && !committed_) ops_.Remove(temp_);
}

bool ReplacingFile::Prepare() {
    // Mode returns 0 only when the target exists; a new target keeps the mode it is created with.
    if (ops_.Mode(target_, mode_) == 0) {
        // No write bit for owner, group or others means the target is read-only, and saving is
        // refused.
        if ((mode_ & 0222) == 0) return false;
        keepMode_ = true;
    }
    // Shared by every instance and thread of the process, so two saves never pick the same name.
    static std::atomic<unsigned> counter{0};
    const auto slash = target_.rfind('/');
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    RemoveLeftovers(folder, ops_);
    // O_EXCL fails with EEXIST on a name already taken; the next counter value is tried, up to 100
    // times. Any other error, such as a folder that takes no file, stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder + TempName(base, ::getpid(), counter.fetch_add(1));
        const int fd = ops_.Open(name, O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            // Only the name is reserved; the writer opens the file again by its path.
            ops_.Close(fd);
            temp_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplacingFile::Commit() {
    if (temp_.empty() || committed_) return false;
    // The writer has closed its own descriptor, so a new one is opened to flush the data.
    const int fd = ops_.Open(temp_, O_RDONLY, 0);
    if (fd < 0) return false;
    const bool synced = ops_.Sync(fd) == 0;
    if (ops_.Close(fd) != 0 || !synced) return false;
    // The mode is set before the rename, so the target never appears with other permissions.
    if (keepMode_ && ops_.SetMode(temp_, mode_) != 0) return false;
    if (ops_.Rename(temp_, target_) != 0) return false;
    // Set right after the rename; a failed folder flush does not undo the save.
    committed_ = true;
    // The rename itself reaches the disk with the folder.
    const int folder = ops_.Open(FolderOf(target_), O_RDONLY | O_DIRECTORY, 0);
    if (folder >= 0) {
        ops_.Sync(folder);
        ops_.Close(folder);
    }
    return true;
}
