/*
 * Picks database file names out of the command line and tests names for the ".dbf" ending.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>

#include "DevicePorts.h"

std::vector<std::string> DatabaseFileArguments(std::vector<std::string> args) {
    // Everything after the first "--" is kept apart as files, even when it starts with '-'; the
    // "--" itself is dropped.
    const auto end = std::find(args.begin(), args.end(), "--");
    std::vector<std::string> afterEnd(end == args.end() ? end : end + 1, args.end());
    args.erase(end, args.end());
    // A bad device option is reported where the ports are set up; its value is not a file either way.
    DeviceOptions options;
    std::string error;
    TakeDeviceOptions(args, options, error);
    std::vector<std::string> files;
    for (const std::string& arg : args)
        if (!arg.empty() && arg.front() != '-') files.push_back(arg);
    files.insert(files.end(), afterEnd.begin(), afterEnd.end());
    return files;
}

bool IsDatabaseFileName(const std::string& path) {
    constexpr std::string_view kExtension = ".dbf";
    // A name that is only ".dbf" is refused: at least one character must come before the
    // extension.
    if (path.size() <= kExtension.size()) return false;
    const std::string_view tail = std::string_view(path).substr(path.size() - kExtension.size());
    // Only the name's side is lowered, compared against the lowercase extension, so ".DBF" and
    // ".Dbf" both match.
    return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
