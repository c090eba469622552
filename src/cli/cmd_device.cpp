// The device commands: the ORB-31 on a serial port (or emulated), with the
// device dialog's own sequences and messages.
#include <string>
#include <vector>

#include "CommPort.h"
#include "Cp1251.h"
#include "FileAttributes.h"
#include "cli_database.h"
#include "cli_reporter.h"
#include "commands.h"
#include "config.h"
#include "device_controls.h"
#include "device_memory.h"
#include "device_operations.h"
#include "key_text.h"
#include "marked_entries.h"

using namespace cp1251_literals;

namespace {

// ComPort of vestorin.cfg in the current folder; a missing file is not made.
int ConfiguredPort() {
    // A fresh CfgClass holds its defaults, so without the file the default ComPort is returned.
    CfgClass config;
    if (platform::FileExists(config.ConfigPath())) config.ReadConfig();
    return config.ComPort;
}

// Maps an operation result onto the exit table; a key checksum fault and differing reads share
// code 8.
int ExitStatus(DeviceResult result) {
    switch (result) {
        case DeviceResult::kDone:
            return kExitOk;
        case DeviceResult::kNoDevice:
            return kExitNoDevice;
        case DeviceResult::kNoAck:
            return kExitNoAck;
        case DeviceResult::kVerifyFailed:
            return kExitVerifyFailed;
        case DeviceResult::kKeyCrcFault:
        case DeviceResult::kReadsDiffer:
            return kExitKeyCrcFault;
    }
    // Reached only for a value outside the listed cases, which counts as no device.
    return kExitNoDevice;
}

// The port component, the controls and the operations of one command, on
// the port of --port or of the configuration, at the speed of --speed.
class DeviceCommand {
public:
    DeviceCommand(const CliRequest& request, CliContext& io, std::string reportText = {})
        : report_(io),
          portNumber_(request.Has("--port") ? request.Number("--port", 0) : ConfiguredPort()),
          controls_(request.Number("--speed", kSpeedDefault), portNumber_, std::move(reportText)) {
        // Loads the port component's properties once construction is done, before any operation
        // uses the port.
        LoadCommPort1Properties(port_);
    }

    CliReporter& Report() { return report_; }
    int PortNumber() const { return portNumber_; }
    FixedDeviceControls& Controls() { return controls_; }
    DeviceOperations& Operations() { return operations_; }

private:
    CliReporter report_;
    int portNumber_;
    TCommPort port_;
    FixedDeviceControls controls_;
    // Declared last, because members are built in declaration order, so the port, controls and
    // report it binds to already exist.
    DeviceOperations operations_{port_, controls_, report_};
};

// The entries of the marked addresses, as the device dialog collects them.
int CollectForWrite(const CliRequest& request, CliContext& io, std::vector<BaseRecord>& entries) {
    CliReporter report(io);
    DatabaseModel model(report);
    if (const int status = OpenForCommand(model, request.Value("--db"), io); status != kExitOk) return status;
    if (!MarkAddresses(model, request.marks, io)) return kExitBadArguments;
    CollectMarkedEntries(model, entries, kDeviceKeyCells);
    // An over-long --text only draws a warning; the command still goes on to write.
    if (request.Value("--text").size() > static_cast<std::size_t>(kReportAreaSize))
        PrintError(io, "текст длиннее "_cp + std::to_string(kReportAreaSize) + " символов, записаны первые "_cp +
                           std::to_string(kReportAreaSize));
    return kExitOk;
}

}  // namespace

int RunDeviceProbeCommand(const CliRequest& request, CliContext& io) {
    DeviceCommand command(request, io);
    // The probe uses only the bus of the operations on the chosen port number, and the answer is
    // printed in both cases.
    const bool present = command.Operations().Bus().ProbePort(command.PortNumber());
    PrintLine(io.out, "COM" + std::to_string(command.PortNumber()) +
                          (present ? ": прибор отвечает"_cp : ": прибор не отвечает"_cp));
    // If the bus kept a reason why the port failed to open, that reason follows on the error
    // stream.
    if (const std::string detail = command.Operations().Bus().OpenFailureDetail(); !detail.empty())
        PrintError(io, detail);
    return present ? kExitOk : kExitNoDevice;
}

int RunDeviceReadCommand(const CliRequest& request, CliContext& io) {
    DeviceCommand command(request, io);
    std::vector<BaseRecord> keys;
    const DeviceResult result = command.Operations().ReadKeys(keys);
    // Keys are printed even on a checksum fault or differing reads, so the data that was read can
    // be seen next to the error exit.
    if (result == DeviceResult::kDone || result == DeviceResult::kKeyCrcFault || result == DeviceResult::kReadsDiffer) {
        for (const auto& key : keys) PrintLine(io.out, SpaceKeyText(key.KeyHex));
        PrintLine(io.out, "Дополнительная информация:"_cp);
        // The report text held by the controls follows the keys.
        PrintLine(io.out, command.Controls().ReportText());
    }
    return ExitStatus(result);
}

int RunDeviceClearCommand(const CliRequest& request, CliContext& io) {
    DeviceCommand command(request, io);
    return ExitStatus(command.Operations().ClearMemory());
}

int RunDeviceWriteCommand(const CliRequest& request, CliContext& io) {
    std::vector<BaseRecord> entries;
    // The database is opened and the entries collected before the port is touched, so a bad file
    // or unknown address fails with no device traffic.
    if (const int status = CollectForWrite(request, io, entries); status != kExitOk) return status;
    // The --text value becomes the report text the controls hold for the write.
    DeviceCommand command(request, io, request.Value("--text"));
    return ExitStatus(command.Operations().WriteEntries(entries));
}
