/*
 * Prints each key argument normalized, with its checksum set. An incomplete key gets a message and
 * exit 1, while the remaining keys are still printed.
 */
#include "Cp1251.h"
#include "commands.h"
#include "key_text.h"

using namespace cp1251_literals;

int RunKeyCommand(const CliRequest& request, CliContext& io) {
    int status = kExitOk;
    for (const auto& arg : request.positional) {
        std::string key = ArgToCp1251(arg);
        if (!NormalizeKeyText(key)) {
            PrintError(io, "ключ '"_cp + ArgToCp1251(arg) + "' неполный: нужно 16 шестнадцатеричных цифр"_cp);
            status = kExitBadArguments;
            continue;
        }
        SetKeyCrc(key, false);
        PrintLine(io.out, SpaceKeyText(key));
    }
    return status;
}
