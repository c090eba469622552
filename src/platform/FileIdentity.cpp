/*
 * Tells files apart by the device and inode numbers from stat, and builds absolute paths through
 * std::filesystem.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

#include <filesystem>

namespace platform {

FileIdentity IdentifyFile(const std::string& path) {
    struct stat st {};
    // An empty path or a failed stat yields an unknown identity, which SameFile never matches.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // A path that cannot be made absolute is returned as given.
    if (ec) return path;
    std::filesystem::path out;
    // Only "." parts are dropped; every other part, ".." included, is appended as it stands.
    for (const auto& part : absolute)
        if (part != ".") out /= part;
    std::string text = out.string();
    // A path that named a folder keeps no trailing separator after "." is dropped.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace platform
