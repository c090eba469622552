// Finds the command's row, parses its arguments and runs its handler.
#include "cli_device.h"
#include "commands.h"

namespace {

// The words of a row's name that the arguments begin with; 0 when they do not.
std::size_t MatchedWords(std::string_view name, const CliArgs& args) {
    // Compares the name word by word with the leading arguments: "device read" against {"device",
    // "read", "--db"} gives 2, while against {"device"} it gives 0 because the arguments run out.
    std::size_t words = 0;
    while (!name.empty()) {
        const auto space = name.find(' ');
        const std::string_view word = name.substr(0, space);
        if (words >= args.size() || args[words] != word) return 0;
        ++words;
        name = space == std::string_view::npos ? std::string_view() : name.substr(space + 1);
    }
    return words;
}

std::string_view FirstWord(std::string_view name) {
    return name.substr(0, name.find(' '));
}

void PrintUsageLine(std::ostream& stream, const CliCommand& command) {
    stream << "usage: vestorin-cli " << CommandUsage(command) << '\n';
}

void PrintHelp(std::ostream& stream) {
    stream << "usage: vestorin-cli COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const auto& command : CliCommands()) stream << "  " << CommandUsage(command) << '\n';
    stream << "\nexit codes:\n";
    for (const auto& [code, meaning] : CliExitMeanings())
        stream << "  " << static_cast<int>(code) << ' ' << meaning << '\n';
}

int RunCommand(const CliCommand& command, const CliArgs& args, CliContext& io) {
    // Only a lone "--help" shows the usage; a "--help" among other arguments goes to the parser.
    if (args.size() == 1 && args[0] == "--help") {
        PrintUsageLine(io.out, command);
        return kExitOk;
    }
    CliRequest request;
    std::string error;
    if (!ParseCommandArgs(command, args, request, error)) {
        if (error.empty())
            PrintUsageLine(io.err, command);
        else
            PrintError(io, error);
        return kExitBadArguments;
    }
    // The session is declared here so that the emulator and trace it starts stay alive until the
    // handler returns.
    DeviceSession session;
    if (command.deviceOptions)
        if (const int status = StartDeviceSession(request.device, session, io); status != kExitOk) return status;
    return command.run(request, io);
}

}  // namespace

int RunCli(const CliArgs& args, CliContext& io) {
    // With no arguments the help goes to the error stream and the exit is a usage error.
    if (args.empty()) {
        PrintHelp(io.err);
        return kExitBadArguments;
    }
    if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        PrintHelp(io.out);
        return kExitOk;
    }
    bool groupKnown = false;
    // The first row whose words all match wins, so the table's order decides between names that
    // share leading words.
    for (const auto& command : CliCommands()) {
        if (const std::size_t words = MatchedWords(command.name, args))
            return RunCommand(command, CliArgs(args.begin() + static_cast<std::ptrdiff_t>(words), args.end()), io);
        // A first argument that equals only the group word of a two-word row marks the group as
        // known.
        groupKnown = groupKnown || FirstWord(command.name) == args[0];
    }
    if (groupKnown) {
        // A group without one of its commands: the usage of each.
        for (const auto& command : CliCommands())
            if (FirstWord(command.name) == args[0]) PrintUsageLine(io.err, command);
        return kExitBadArguments;
    }
    // The unknown name is converted first, since PrintError expects CP1251 text.
    PrintError(io, "unknown command '" + ArgToCp1251(args[0]) + "'");
    PrintHelp(io.err);
    return kExitBadArguments;
}
