/*
 * Declares the command-line tool's commands as one static table. Each row gives a name, the
 * positional arguments with their minimum and maximum counts, the options, the marks and
 * deviceOptions flags, and the function that runs the command. The four device commands share the
 * port and speed options, which accept only numbers within their ranges.
 */
#include "SerialPortList.h"
#include "commands.h"
#include "device_controls.h"

namespace {

// --port takes a number from 1 up to platform::kMaxPortNumber. --speed takes one from kSpeedMin to
// kSpeedMax, shown to the user as "1..20".
const CliOption kPortOption{
    .name = "--port", .valueName = "N", .kind = OptionKind::kNumber, .low = 1, .high = platform::kMaxPortNumber};
const CliOption kSpeedOption{
    .name = "--speed", .valueName = "1..20", .kind = OptionKind::kNumber, .low = kSpeedMin, .high = kSpeedMax};

}  // namespace

// One row per command; cli_options.h says what a row declares.
const std::vector<CliCommand>& CliCommands() {
    // Built on first call and kept, so the returned reference stays valid. Options without a kind,
    // such as --db and --pdf, take the default kind. key takes at least one text with maxArgs
    // kAnyCount. paste-keys cannot run without --address, and device write needs --db while --text
    // is optional.
    static const std::vector<CliCommand> commands = {
        {.name = "key", .arguments = "TEXT...", .minArgs = 1, .maxArgs = kAnyCount, .run = RunKeyCommand},
        {.name = "ports", .deviceOptions = true, .run = RunPortsCommand},
        {.name = "info", .arguments = "FILE", .minArgs = 1, .maxArgs = 1, .run = RunInfoCommand},
        {.name = "list", .arguments = "FILE", .minArgs = 1, .maxArgs = 1, .run = RunListCommand},
        {.name = "normalize", .arguments = "IN OUT", .minArgs = 2, .maxArgs = 2, .run = RunNormalizeCommand},
        {.name = "export-nbx4",
         .arguments = "IN OUT",
         .minArgs = 2,
         .maxArgs = 2,
         .marks = true,
         .run = RunExportNbx4Command},
        {.name = "copy", .arguments = "FILE", .minArgs = 1, .maxArgs = 1, .marks = true, .run = RunCopyCommand},
        {.name = "paste", .arguments = "IN TEXTFILE OUT", .minArgs = 3, .maxArgs = 3, .run = RunPasteCommand},
        {.name = "import", .arguments = "IN TEXTFILE OUT", .minArgs = 3, .maxArgs = 3, .run = RunImportCommand},
        {.name = "paste-keys",
         .arguments = "IN TEXTFILE OUT",
         .minArgs = 3,
         .maxArgs = 3,
         .options = {{.name = "--address", .valueName = "ADDRESS", .kind = OptionKind::kText, .required = true}},
         .run = RunPasteKeysCommand},
        {.name = "print-list",
         .options = {{.name = "--db", .valueName = "FILE", .required = true},
                     {.name = "--pdf", .valueName = "OUT.pdf", .required = true}},
         .marks = true,
         .run = RunPrintListCommand},
        {.name = "device probe",
         .options = {kPortOption, kSpeedOption},
         .deviceOptions = true,
         .run = RunDeviceProbeCommand},
        {.name = "device read",
         .options = {kPortOption, kSpeedOption},
         .deviceOptions = true,
         .run = RunDeviceReadCommand},
        {.name = "device clear",
         .options = {kPortOption, kSpeedOption},
         .deviceOptions = true,
         .run = RunDeviceClearCommand},
        {.name = "device write",
         .options = {{.name = "--db", .valueName = "FILE", .required = true},
                     {.name = "--text", .valueName = "TEXT", .kind = OptionKind::kText},
                     kPortOption,
                     kSpeedOption},
         .marks = true,
         .deviceOptions = true,
         .run = RunDeviceWriteCommand},
    };
    return commands;
}
