/*
 * Stores the option values of a CliRequest, builds a usage line from a command row and parses the
 * arguments. ParseCommandArgs first lets TakeDeviceOptions remove the device options. It then
 * walks the rest once and sorts each argument into a mark switch, a declared option with its
 * value, an address after --mark, or a positional argument. Last, it checks the counts, the
 * required options and the address choice.
 */
#include "cli_options.h"

#include "cli_device.h"
#include "text_helpers.h"

const std::string& CliRequest::Value(std::string_view option) const {
    // A static empty string lets Value return a reference even for an option that was never given.
    static const std::string kNone;
    const auto it = values_.find(option);
    return it == values_.end() ? kNone : it->second;
}

int CliRequest::Number(std::string_view option, int fallback) const {
    const auto it = numbers_.find(option);
    return it == numbers_.end() ? fallback : it->second;
}

void CliRequest::SetValue(std::string_view option, std::string value) {
    values_.insert_or_assign(std::string(option), std::move(value));
}

void CliRequest::SetNumber(std::string_view option, int value) {
    // A number option also gets an empty text entry, so Has, which looks only at values_, reports
    // it as given.
    SetValue(option, {});
    numbers_.insert_or_assign(std::string(option), value);
}

std::string CommandUsage(const CliCommand& command) {
    std::string usage(command.name);
    // Empty parts add nothing, so a row without positional arguments gets no stray space.
    const auto add = [&usage](std::string_view part) {
        if (!part.empty()) usage.append(" ").append(part);
    };
    const auto optionText = [](const CliOption& option) {
        return std::string(option.name) + " " + std::string(option.valueName);
    };
    add(command.arguments);
    for (const auto& option : command.options)
        if (option.required) add(optionText(option));
    if (command.marks) add("(--all | --mark ADDRESS...)");
    for (const auto& option : command.options)
        if (!option.required) add("[" + optionText(option) + "]");
    if (command.deviceOptions) add(kDeviceOptionsUsage);
    return usage;
}

namespace {

const CliOption* FindOption(const CliCommand& command, std::string_view name) {
    for (const auto& option : command.options)
        if (option.name == name) return &option;
    return nullptr;
}

bool TakeValue(const CliOption& option, const std::string& value, CliRequest& request) {
    switch (option.kind) {
        case OptionKind::kPath:
            if (value.empty()) return false;
            request.SetValue(option.name, value);
            return true;
        case OptionKind::kText:
            request.SetValue(option.name, ArgToCp1251(value));
            return true;
        case OptionKind::kNumber: {
            int number = 0;
            // A value that ParseSmallNumber refuses fails the parse with an empty error, so the
            // caller prints the usage line.
            if (!ParseSmallNumber(value, option.low, option.high, number)) return false;
            request.SetNumber(option.name, number);
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseCommandArgs(const CliCommand& command, CliArgs args, CliRequest& request, std::string& error) {
    error.clear();
    if (command.deviceOptions && !TakeDeviceOptions(args, request.device, error)) return false;
    bool afterMark = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool valueInline = false;
        // Only arguments that begin with "--" are split at "=": "--port=3" gives the name "--port"
        // and the value "3", while a positional such as "a=b" stays whole.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            valueInline = true;
        }
        const bool markOption = command.marks && (name == "--all" || name == "--mark");
        // The switches count only without "="; a --mark after --all leaves all set, and a second
        // --mark just continues the address list.
        if (markOption && !valueInline) {
            request.marks.all = request.marks.all || name == "--all";
            afterMark = name == "--mark";
        } else if (const CliOption* option = FindOption(command, name)) {
            if (!valueInline) {
                // An option given as the last argument has no value, so the parse fails.
                if (i + 1 >= args.size()) return false;
                value = args[++i];
            }
            if (!TakeValue(*option, value, request)) return false;
            // A declared option ends the address list of a preceding --mark.
            afterMark = false;
        } else if (afterMark) {
            request.marks.addresses.push_back(ArgToCp1251(args[i]));
        } else {
            request.positional.push_back(args[i]);
        }
    }
    const auto count = static_cast<int>(request.positional.size());
    if (count < command.minArgs || (command.maxArgs != kAnyCount && count > command.maxArgs)) return false;
    for (const auto& option : command.options)
        if (option.required && !request.Has(option.name)) return false;
    // --mark alone names nothing; --all with --mark is one choice too many.
    if (command.marks && request.marks.all == !request.marks.addresses.empty()) return false;
    return true;
}
