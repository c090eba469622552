/*
 * Implements FileOps with POSIX calls. open, pread and pwrite are retried while a signal
 * interrupts them; descriptors are opened and duplicated close-on-exec; the other methods return
 * the system call's own result.
 */
#include "file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int FileOps::Open(const std::string& path, int flags, unsigned mode) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
    while (fd < 0 && errno == EINTR);
    return fd;
}

long FileOps::ReadAt(int fd, void* data, std::size_t size, int64_t offset) {
    ssize_t n;
    // pread leaves the descriptor's file position unchanged; a short count is returned as it is,
    // not retried.
    do n = ::pread(fd, data, size, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long FileOps::WriteAt(int fd, const void* data, std::size_t size, int64_t offset) {
    ssize_t n;
    do n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

int FileOps::Sync(int fd) {
    return ::fsync(fd);
}

int FileOps::Close(int fd) {
    return ::close(fd);
}

int FileOps::Duplicate(int fd) {
    // The copy is the lowest free number and shares the open file and its position.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int64_t FileOps::Size(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int FileOps::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str());
}

int FileOps::Remove(const std::string& path) {
    return ::unlink(path.c_str());
}

int FileOps::Mode(const std::string& path, unsigned& mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type.
    mode = st.st_mode & 07777;
    return 0;
}

int FileOps::SetMode(const std::string& path, unsigned mode) {
    return ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

bool FileOps::RegularFiles(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        // Most file systems tell the type with the name; the others are asked.
        struct stat st {};
        const bool regular =
            entry->d_type == DT_REG ||
            (entry->d_type == DT_UNKNOWN && ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISREG(st.st_mode));
        if (regular) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // Names are appended to what `names` already holds; an empty folder still gives true.
    return true;
}

bool FileOps::ProcessRuns(long pid) {
    // Signal 0 checks only that the process exists; EPERM means it exists but may not be
    // signalled.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

FileOps& SystemFileOps() {
    static FileOps ops;
    return ops;
}
