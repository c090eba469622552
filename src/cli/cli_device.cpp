/*
 * Starts the emulator and then the trace for a device command, using the configuration's port
 * list, and maps each failure to its own exit code.
 */
#include "cli_device.h"

#include "SerialPortList.h"
#include "config.h"

int StartDeviceSession(const DeviceOptions& options, DeviceSession& session, CliContext& io) {
    auto& list = platform::SerialPortList::System();
    list.SetConfigPath(CfgClass().ConfigPath());
    std::string error;
    if (!session.StartEmulator(options, list, error)) {
        PrintError(io, error);
        return kExitReadFailed;
    }
    if (!session.StartTrace(options, error)) {
        PrintError(io, error);
        return kExitWriteFailed;
    }
    return kExitOk;
}
