#pragma once
// How a command of vestorin-cli is declared, and the one parser of its
// arguments.
//
// A command is one CliCommand row of the table in cli_commands.cpp: its name
// (one word, or two for the commands of a group such as "device read"), its
// positional arguments, its options and its handler. For example
//
//   {.name = "print-list",
//    .options = {{.name = "--db", .valueName = "FILE", .required = true},
//                {.name = "--pdf", .valueName = "OUT.pdf", .required = true}},
//    .marks = true,
//    .run = RunPrintListCommand},
//
// Before the handler runs, the parser has checked everything the row
// declares: the count of positional arguments, each option's value (the next
// argument, or after "="), the options that must be given, the device options
// and --all / --mark ADDRESS... (exactly one of the two; --mark takes the
// arguments after it up to the next option of the command, at least one).
// What does not fit is answered with the usage line (exit 1) and the handler
// never runs. `vestorin-cli help` and `vestorin-cli COMMAND --help` show the
// usage lines made from the rows.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "DevicePorts.h"
#include "cli_common.h"

enum class OptionKind {
    kPath,    // a file path, as given (not converted); not empty
    kText,    // a text for the model, converted to CP1251; may be empty
    kNumber,  // a small whole number from `low` to `high`
};

struct CliOption {
    std::string_view name{};       // with its dashes: "--port"
    std::string_view valueName{};  // as the usage shows the value: "N", "FILE"
    OptionKind kind = OptionKind::kPath;
    bool required = false;
    int low = 0, high = 0;  // kNumber only
};

// The addresses a command works on: every address, or those named.
struct AddressChoice {
    bool all = false;
    std::vector<std::string> addresses;  // CP1251, as the program shows them
};

// What the arguments gave, checked against the command's row.
class CliRequest {
public:
    CliArgs positional;    // as given
    AddressChoice marks;   // when the command takes --all / --mark
    DeviceOptions device;  // when the command takes the device options

    bool Has(std::string_view option) const { return values_.contains(option); }
    // The value of a kPath or kText option; "" when it was not given.
    const std::string& Value(std::string_view option) const;
    // The value of a kNumber option; `fallback` when it was not given.
    int Number(std::string_view option, int fallback) const;

    void SetValue(std::string_view option, std::string value);
    void SetNumber(std::string_view option, int value);

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, int, std::less<>> numbers_;
};

inline constexpr int kAnyCount = -1;

struct CliCommand {
    std::string_view name{};       // "info", or "device read" for a command of a group
    std::string_view arguments{};  // the positional arguments as the usage shows them: "IN OUT", "TEXT..."
    int minArgs = 0;
    int maxArgs = 0;  // kAnyCount: no limit
    std::vector<CliOption> options{};
    bool marks = false;          // takes (--all | --mark ADDRESS...)
    bool deviceOptions = false;  // takes the emulator and trace options of DevicePorts.h
    int (*run)(const CliRequest& request, CliContext& io) = nullptr;
};

// "export-nbx4 IN OUT (--all | --mark ADDRESS...)": required options first,
// then the address choice, the optional ones and the device options.
std::string CommandUsage(const CliCommand& command);

// Checks `args` (those after the command's name) against the row. False when
// they do not fit: `error` then holds a message (CP1251) to print instead of
// the usage line, or is empty.
bool ParseCommandArgs(const CliCommand& command, CliArgs args, CliRequest& request, std::string& error);
