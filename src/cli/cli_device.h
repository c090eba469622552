#pragma once
// What every device command of vestorin-cli shares: the port list of the
// configuration in the current folder and the options --emulate-device[=IMAGE],
// --emulate-port N and --trace FILE (or --bus-trace=FILE), taken out of the
// arguments by the parser of cli_options.h.

#include "DevicePorts.h"
#include "cli_common.h"

inline constexpr const char* kDeviceOptionsUsage = "[--emulate-device[=IMAGE]] [--emulate-port N] [--trace FILE.vcd]";

// Reads [PORTS] and starts the emulator and the trace the options ask for,
// for as long as `session` lives. kExitOk, or the exit code after the message
// has been printed.
int StartDeviceSession(const DeviceOptions& options, DeviceSession& session, CliContext& io);
