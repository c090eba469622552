/*
 * Chooses the per-user data folder from the environment, and with the option enters it.
 */
#include "start_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Cp1251.h"

using namespace cp1251_literals;

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
    // Only absolute values count: a relative XDG_DATA_HOME falls through to HOME, and a relative
    // or missing HOME gives "".
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/vestorin";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/vestorin";
    return {};
}

bool EnterUserDataFolder(const std::vector<std::string>& args, std::string& reason) {
    // After "--" come file names only.
    const auto options = std::find(args.begin(), args.end(), "--");
    // Without the option the current directory stays and the call succeeds.
    if (std::find(args.begin(), options, kDataFolderOption) == options) return true;
    const std::string folder = UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        reason = "не известна папка данных пользователя (ни XDG_DATA_HOME, ни HOME)"_cp;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Entered only if creating succeeded; an existing folder is no error.
    if (!ec) std::filesystem::current_path(folder, ec);
    if (ec) {
        reason = "папка "_cp + cp1251::FromUtf8(folder) + ": "_cp + cp1251::FromUtf8(ec.message());
        return false;
    }
    return true;
}
