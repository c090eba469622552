/*
 * Builds the numbered COM port list from three sources and opens ports by number. Ports() copies
 * the added ports and the configuration path under the mutex. It then gives configured [PORTS]
 * entries the numbers still free, and hands the lowest remaining numbers to the ttys
 * ScanTtyDevices finds, skipping devices a configured entry already names. Open() uses an added
 * port's opener first; otherwise it rebuilds the list and opens the entry's device file. The file
 * system is read afresh on every call, outside the lock.
 */
#include "SerialPortList.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "IniFile.h"
#include "PosixSerialPort.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    // rfind anchored at position 0 can only match at the start, so the rest of the text is never
    // searched.
    return text.rfind(prefix, 0) == 0;
}

bool IsUsbSerialName(const std::string& name) {
    return StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM");
}

// serial_core ports carry "type"; 0 is PORT_UNKNOWN, a UART slot with nothing behind it.
bool ReportsRealPortType(const fs::path& ttyFolder) {
    std::ifstream in(ttyFolder / "type");
    int type = 0;
    // type stays 0 when the file is missing or unreadable, so a failed read counts the same as
    // PORT_UNKNOWN.
    return in && (in >> type) && type != 0;
}

// The driver bound to the device or, past the serial core's own "port" and
// "ctrl" devices, to the nearest parent.
std::string DriverOf(const fs::path& deviceLink) {
    std::error_code ec;
    // canonical turns the sysfs link into the real device folder, so parent_path below climbs the
    // device tree; a broken link gives an empty driver.
    fs::path device = fs::canonical(deviceLink, ec);
    if (ec) return {};
    // The device itself and at most three parents are tried.
    for (int level = 0; level < 4 && !device.empty(); ++level, device = device.parent_path()) {
        const fs::path target = fs::read_symlink(device / "driver", ec);
        if (ec) continue;
        // A driver whose link names "serial-base" belongs to the serial core, so the search goes
        // one level up; the first other driver's folder name is returned.
        if (target.string().find("serial-base") == std::string::npos) return target.filename().string();
    }
    return {};
}

// Sort key: USB adapters first, then the name's letters, then its number.
std::tuple<int, std::string, long> NumberingKey(const std::string& name) {
    // digits ends where the trailing digits start: for "ttyS12" it stops at 4, giving "ttyS" and
    // 12.
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    // Comparing numbers rather than text puts ttyS2 before ttyS10; a name without trailing digits
    // gets -1 and sorts before numbered names with the same letters.
    const long number = digits < name.size() ? std::stol(name.substr(digits)) : -1;
    return {IsUsbSerialName(name) ? 0 : 1, name.substr(0, digits), number};
}

// "COM12" → 12; 0 for any other key.
int PortNumberOfKey(const std::string& key) {
    if (key.size() < 4 || std::toupper(static_cast<unsigned char>(key[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(key[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(key[2])) != 'M')
        return 0;
    int number = 0;
    for (std::size_t i = 3; i < key.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) return 0;
        number = number * 10 + (key[i] - '0');
        // Checked after every digit, so the value stays small; "COM256" and "COM0" both give 0,
        // which callers skip, while "COM007" gives 7.
        if (number > kMaxPortNumber) return 0;
    }
    return number;
}

std::string PortName(int number) {
    return "COM" + std::to_string(number);
}

std::string ResolvedPath(const std::string& path) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(path, ec);
    // An unresolvable path is returned as given, so comparisons still have something to match.
    return ec ? path : resolved.string();
}

}  // namespace

std::vector<TtyDevice> ScanTtyDevices(const std::string& sysClassTty, const std::string& devFolder) {
    std::vector<TtyDevice> found;
    if (sysClassTty.empty()) return found;
    std::error_code ec;
    // With an error code an unreadable folder ends the loop instead of throwing.
    for (const auto& entry : fs::directory_iterator(sysClassTty, ec)) {
        const std::string name = entry.path().filename().string();
        const fs::path folder = entry.path();
        if (!fs::exists(folder / "device", ec)) continue;  // virtual consoles, ptys
        // USB names are kept without a check; any other tty must report a nonzero port type.
        if (!IsUsbSerialName(name) && !ReportsRealPortType(folder)) continue;
        const std::string path = devFolder + "/" + name;
        // A tty without a device file in devFolder is left out, since Open() could not reach it.
        if (!fs::exists(path, ec)) continue;
        found.push_back({name, path, DriverOf(folder / "device")});
    }
    // This order decides which free numbers Ports() hands out.
    std::sort(found.begin(), found.end(),
              [](const TtyDevice& a, const TtyDevice& b) { return NumberingKey(a.name) < NumberingKey(b.name); });
    return found;
}

std::vector<std::pair<int, std::string>> ReadPortsSection(const std::string& configPath, const std::string& devFolder) {
    std::vector<std::pair<int, std::string>> ports;
    if (configPath.empty()) return ports;
    IniFile ini(configPath);
    if (!ini.Load()) return ports;
    for (const auto& [key, value] : ini.ReadSection("PORTS")) {
        const int number = PortNumberOfKey(key);
        // Keys other than COM1..COM255, and empty values, are skipped.
        if (number == 0 || value.empty()) continue;
        // A value without "/" is a bare name: "ttyUSB1" becomes devFolder + "/ttyUSB1"; any value
        // with a slash is used as written.
        const std::string path = value.find('/') == std::string::npos ? devFolder + "/" + value : value;
        auto same = std::find_if(ports.begin(), ports.end(), [&](const auto& p) { return p.first == number; });
        if (same != ports.end())
            same->second = path;
        else
            ports.emplace_back(number, path);
    }
    return ports;
}

SerialPortList::SerialPortList(std::string sysClassTty, std::string devFolder)
    : sysClassTty_(std::move(sysClassTty)), devFolder_(std::move(devFolder)) {}

SerialPortList& SerialPortList::System() {
    static SerialPortList list("/sys/class/tty", "/dev");
    return list;
}

void SerialPortList::SetConfigPath(std::string path) {
    std::lock_guard lock(mutex_);
    configPath_ = std::move(path);
}

void SerialPortList::AddPort(int number, std::string deviceName, std::string driver, Opener open, std::string path) {
    std::lock_guard lock(mutex_);
    // At most one added port per number: a repeat replaces the earlier one in its place.
    auto same = std::find_if(added_.begin(), added_.end(), [&](const AddedPort& p) { return p.number == number; });
    AddedPort port{number, std::move(deviceName), std::move(driver), std::move(open), std::move(path)};
    if (same != added_.end())
        *same = std::move(port);
    else
        added_.push_back(std::move(port));
}

void SerialPortList::RemovePort(int number) {
    std::lock_guard lock(mutex_);
    std::erase_if(added_, [&](const AddedPort& p) { return p.number == number; });
}

std::vector<SerialPortEntry> SerialPortList::Ports() const {
    std::string configPath;
    std::vector<SerialPortEntry> entries;
    {
        // Only the copies are taken under the lock; the configuration read and sysfs scan below
        // run unlocked.
        std::lock_guard lock(mutex_);
        configPath = configPath_;
        for (const auto& port : added_)
            entries.push_back({port.number, PortName(port.number), port.deviceName, port.path, port.driver});
    }
    std::set<int> taken;
    // Added ports claim their numbers first, so neither configured nor scanned ports can take
    // them.
    for (const auto& entry : entries) taken.insert(entry.number);
    std::set<std::string> listedPaths;
    std::error_code ec;
    for (const auto& [number, path] : ReadPortsSection(configPath, devFolder_.empty() ? "/dev" : devFolder_)) {
        // A configured port is listed only while its path exists, and never over an added port.
        if (taken.count(number) || !fs::exists(path, ec)) continue;
        // Resolving a symlink yields the real tty, which names the sysfs folder and matches the
        // scanned device below.
        const std::string resolved = ResolvedPath(path);
        const std::string name = fs::path(resolved).filename().string();
        const fs::path sysFolder = fs::path(sysClassTty_) / name;
        const std::string driver = sysClassTty_.empty() ? std::string() : DriverOf(sysFolder / "device");
        entries.push_back({number, PortName(number), name, path, driver});
        taken.insert(number);
        listedPaths.insert(resolved);
    }
    // next only grows: with COM1 added and COM3 configured, two scanned ttys become COM2 and COM4.
    int next = 1;
    for (const auto& tty : ScanTtyDevices(sysClassTty_, devFolder_)) {
        // A device already listed by the configuration is not listed again under another number.
        if (listedPaths.count(ResolvedPath(tty.path))) continue;
        while (taken.count(next)) ++next;
        // Once no number up to kMaxPortNumber is free, the remaining ttys are left out.
        if (next > kMaxPortNumber) break;
        entries.push_back({next, PortName(next), tty.name, tty.path, tty.driver});
        taken.insert(next);
    }
    std::sort(entries.begin(), entries.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.number < b.number; });
    return entries;
}

std::unique_ptr<SerialPort> SerialPortList::Open(int number, int& error) const {
    Opener opener;
    {
        std::lock_guard lock(mutex_);
        for (const auto& port : added_)
            if (port.number == number) opener = port.open;
    }
    if (opener) return opener(error);
    // The list is rebuilt to find the number's device file.
    for (const auto& entry : Ports())
        if (entry.number == number) return OpenPosixSerialPort(entry.path, error);
    error = ENOENT;
    return nullptr;
}

}  // namespace platform
