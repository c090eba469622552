#pragma once
// Which file a path names. One file has many paths (relative ones, "..",
// symbolic and hard links); the device and inode numbers tell whether two
// paths reach the same file, where their texts cannot.

#include <cstdint>
#include <string>

namespace platform {

struct FileIdentity {
    bool known = false;  // false when the path could not be examined (no such file)
    uint64_t device = 0;
    uint64_t inode = 0;
};

// The identity of the file the path reaches, links followed.
FileIdentity IdentifyFile(const std::string& path);

// True when both are known and are one file.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// The path made absolute against the current directory, with "." steps
// dropped. ".." and links are kept as written: resolving them by text could
// name another file.
std::string AbsolutePath(const std::string& path);

}  // namespace platform
