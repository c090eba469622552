#pragma once
// Where the program works. Started from a terminal it works in the current
// directory; the desktop menu starts it with kDataFolderOption, and then it
// works in a folder of its own under the user's data folder, so that its
// configuration and the extracted manual do not land in the home folder.

#include <string>
#include <vector>

inline constexpr const char* kDataFolderOption = "--data-folder";

// "vestorin" under $XDG_DATA_HOME, or under ~/.local/share when that is
// unset or not an absolute path; "" when neither is known.
std::string UserDataFolder(const char* xdgDataHome, const char* home);

// With kDataFolderOption among the options of `args` (before "--"): makes the user's data folder when it
// is missing and makes it the current directory. False, with a reason
// (CP1251), when that cannot be done; the current directory is then kept.
bool EnterUserDataFolder(const std::vector<std::string>& args, std::string& reason);
