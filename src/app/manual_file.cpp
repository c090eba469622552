/*
 * Keeps the manual as a file in the configuration folder: its path, its removal, and its writing
 * through a temporary file that replaces the target only once the whole text has reached it. A
 * written manual is marked read-only, hidden and system, which is why RemoveManualFile changes the
 * attributes before deleting.
 */
#include "manual_file.h"

#include <fcntl.h>

#include "Cp1251.h"
#include "FileAttributes.h"
#include "file_ops.h"
#include "file_replace.h"

using namespace cp1251_literals;

// The name is appended with no separator, so the folder path must already end in one.
std::string ManualFilePath(const CfgClass& config) {
    return config.FolderPath() + kManualFileName;
}

void RemoveManualFile(const CfgClass& config) {
    const std::string path = ManualFilePath(config);
    // Clearing read-only first, as setting hidden + system does.
    platform::SetFileAttributes(path, platform::kAttrHidden | platform::kAttrSystem);
    platform::DeleteFile(path);
}

bool WriteManualFile(const std::string& path, std::string_view document) {
    if (platform::FileExists(path)) return true;
    FileOps& ops = SystemFileOps();
    ReplacingFile file(path, ops);
    if (!file.Prepare()) return false;
    // Without O_CREAT this opens only a temporary file that Prepare has already made; O_TRUNC
    // empties whatever it held.
    const int fd = ops.Open(file.TempPath(), O_WRONLY | O_TRUNC, 0);
    if (fd < 0) return false;
    std::size_t written = 0;
    // A partial write goes on at the next offset; a zero or negative count stops the loop, and the
    // size check below then fails.
    while (written < document.size()) {
        const long n =
            ops.WriteAt(fd, document.data() + written, document.size() - written, static_cast<int64_t>(written));
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    if (ops.Close(fd) != 0 || written != document.size() || !file.Commit()) return false;
    // A file system that keeps no write permissions still shows the manual.
    platform::SetFileAttributes(path, platform::kAttrReadOnly | platform::kAttrHidden | platform::kAttrSystem);
    return true;
}

const std::string& ManualWarningPage() {
    static const std::string page =
        "<html><h1 style=\"color: Red;\">Внимание!<br><br></h1> <h2 style=\"color: Blue;\">Для полноценной работы - "
        "программа должна находиться на жестком диске Вашего компьютера, а не запускаться с CD/DVD-диска! <br> "
        "Скопируйте программу в папку C:\\Vestorin\\ и запустите её оттуда!</h2></html>"_cp;
    return page;
}
