/*
 * Turns the platform's port list into the records and the choice that the device dialog shows, and
 * takes the emulator and bus-trace options off the command line. SetUpSerialPorts is the start
 * path. It points the system list at the config, parses the arguments after the program name, then
 * starts the emulator and then the trace, stopping at the first failure. DeviceSession keeps what
 * was started and undoes it when destroyed.
 */
#include "DevicePorts.h"

#include <algorithm>

#include "BusTrace.h"
#include "CommPort.h"
#include "Cp1251.h"
#include "SerialPortList.h"
#include "text_helpers.h"

using namespace cp1251_literals;

namespace {

constexpr const char* kDeviceOption = "--emulate-device";
constexpr const char* kPortOption = "--emulate-port";
constexpr const char* kTraceOption = "--bus-trace=";
constexpr const char* kShortTraceOption = "--trace";

bool ParsePortNumber(const std::string& text, int& number, std::string& error) {
    if (ParseSmallNumber(text, 1, platform::kMaxPortNumber, number)) return true;
    // The text is converted from UTF-8 so it can be joined with the CP1251 literals of the
    // message.
    error = "Неверный номер порта эмулятора: '"_cp + cp1251::FromUtf8(text) + "' (нужно число от 1 до 255)"_cp;
    return false;
}

}  // namespace

PortChoice MakePortChoice(const std::vector<SerialRecord>& ports, int configuredPort) {
    PortChoice choice;
    for (const auto& port : ports) {
        const bool device = port.DeviceName == "device";
        choice.items.push_back(std::to_string(port.PortNumber));
        choice.pictures.push_back(device ? "1" : "0");
        choice.online = choice.online || device;
        // Only the first match is selected. With ports 1, 3, 3 and configured port 3, index 1 is
        // selected.
        if (choice.selected < 0 && choice.items.back() == std::to_string(configuredPort))
            choice.selected = static_cast<int>(choice.items.size()) - 1;
    }
    // With no ports, selected stays -1.
    if (choice.selected < 0 && !choice.items.empty()) choice.selected = 0;
    return choice;
}

bool PortChoiceOutdated(const std::vector<SerialRecord>& before, const std::vector<SerialRecord>& now) {
    // An empty earlier poll always counts as outdated, so the first poll builds the choice even
    // when it also finds no ports.
    return before.empty() || before != now;
}

std::vector<SerialRecord> ReadSerialPorts(const platform::SerialPortList& list) {
    const auto entries = list.Ports();
    std::vector<SerialRecord> records;
    // The list is walked from the back, so after the stable sort, ports with equal numbers keep
    // the reverse of the list's order.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        SerialRecord record;
        std::string number;
        SplitTextNumber(entry->portName, record.PortName, number);
        // When the number part does not parse, the default of StrToIntDef is used: port 1, and
        // device 0 below.
        record.PortNumber = StrToIntDef(number, 1);
        SplitTextNumber(entry->deviceName, record.DeviceName, number);
        record.DeviceNumber = StrToIntDef(number, 0);
        records.push_back(record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const SerialRecord& a, const SerialRecord& b) { return a.PortNumber < b.PortNumber; });
    return records;
}

std::vector<SerialRecord> ReadSerialPorts() {
    return ReadSerialPorts(platform::SerialPortList::System());
}

bool TakeDeviceOptions(std::vector<std::string>& args, DeviceOptions& options, std::string& error) {
    std::vector<std::string> rest;
    bool portGiven = false;
    const std::string devicePrefix = std::string(kDeviceOption) + "=";
    const std::string portPrefix = std::string(kPortOption) + "=";
    const std::string tracePrefix = std::string(kShortTraceOption) + "=";
    // Later options overwrite earlier ones. Because rest replaces args only at the end, every
    // failure leaves args untouched.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kDeviceOption) {
            options.emulate = true;
        } else if (arg.rfind(kTraceOption, 0) == 0) {
            options.trace = arg.substr(std::string(kTraceOption).size());
            if (options.trace.empty()) {
                error = "После --bus-trace= нужно имя файла"_cp;
                return false;
            }
        } else if (arg == kShortTraceOption || arg.rfind(tracePrefix, 0) == 0) {
            // A bare --trace takes the next argument as the file whatever it looks like. As the
            // last argument it gives an empty name and the error below.
            options.trace = arg == kShortTraceOption ? (i + 1 < args.size() ? args[++i] : std::string())
                                                     : arg.substr(tracePrefix.size());
            if (options.trace.empty()) {
                error = "После --trace нужно имя файла"_cp;
                return false;
            }
        } else if (arg.rfind(devicePrefix, 0) == 0) {
            options.emulate = true;
            options.image = arg.substr(devicePrefix.size());
            if (options.image.empty()) {
                error = "После --emulate-device= нужно имя файла образа памяти"_cp;
                return false;
            }
        } else if (arg == kPortOption || arg.rfind(portPrefix, 0) == 0) {
            std::string value;
            if (arg == kPortOption) {
                if (i + 1 >= args.size()) {
                    error = "После --emulate-port нужен номер порта"_cp;
                    return false;
                }
                value = args[++i];
            } else {
                value = arg.substr(portPrefix.size());
            }
            if (!ParsePortNumber(value, options.port, error)) return false;
            portGiven = true;
        } else {
            rest.push_back(arg);
        }
    }
    // This is checked after the loop, so --emulate-port may come before or after --emulate-device.
    if (portGiven && !options.emulate) {
        error = "--emulate-port имеет смысл только вместе с --emulate-device"_cp;
        return false;
    }
    args = std::move(rest);
    return true;
}

DeviceSession::~DeviceSession() {
    if (list_) list_->RemovePort(port_);
    if (tracing_) TCommPort::SetDefaultBusTrace(nullptr);
}

bool DeviceSession::StartEmulator(const DeviceOptions& options, platform::SerialPortList& list, std::string& error) {
    // With an unreadable image, the function returns before the list or the session is touched.
    if (!options.emulate) return true;
    auto device = std::make_shared<EmulatedDevice>();
    if (!options.image.empty() && device->UseImage(options.image) == Orb31Emulator::ImageStatus::Unreadable) {
        error = "Образ памяти прибора не читается: "_cp + cp1251::FromUtf8(options.image) +
                " (нужен файл ровно 1024 байта)"_cp;
        return false;
    }
    // A second successful call replaces the first port: the old number is removed before the new
    // one is added.
    if (list_) list_->RemovePort(port_);
    AddEmulatedPort(list, options.port, device);
    list_ = &list;
    device_ = std::move(device);
    port_ = options.port;
    return true;
}

bool DeviceSession::StartTrace(const DeviceOptions& options, std::string& error) {
    if (options.trace.empty()) return true;
    auto trace = std::make_shared<BusTrace>(options.trace);
    if (!trace->Ok()) {
        error = "Файл записи шины не создаётся: "_cp + cp1251::FromUtf8(options.trace);
        return false;
    }
    // Port components made from now on pick this trace up; the destructor clears the default
    // again.
    TCommPort::SetDefaultBusTrace(std::move(trace));
    tracing_ = true;
    return true;
}

bool SetUpSerialPorts(const std::string& configPath, int argc, char** argv, DeviceSession& session,
                      std::string& error) {
    auto& list = platform::SerialPortList::System();
    list.SetConfigPath(configPath);
    // Skips the program name when there is one, so argv itself is never changed.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    DeviceOptions options;
    // Short-circuits: no emulator is started after an option error, and no trace after an emulator
    // error. An emulator started before a trace failure stays in the session.
    return TakeDeviceOptions(args, options, error) && session.StartEmulator(options, list, error) &&
           session.StartTrace(options, error);
}
