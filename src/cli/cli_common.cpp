/*
 * Helpers shared by the commands: text is held in CP1251 and converted at the edges, to UTF-8 for
 * printing and from UTF-8 for arguments.
 */
#include "cli_common.h"

#include "Cp1251.h"

void PrintLine(std::ostream& stream, std::string_view cp1251Text) {
    stream << cp1251::ToUtf8(cp1251Text) << '\n';
}

void PrintError(CliContext& io, std::string_view cp1251Text) {
    // Every error line gets the tool's name as a prefix.
    io.err << "vestorin-cli: ";
    PrintLine(io.err, cp1251Text);
}

std::string ArgToCp1251(std::string_view utf8) {
    return cp1251::FromUtf8(utf8);
}

std::span<const CliExitMeaning> CliExitMeanings() {
    // Static, so the returned span stays valid after the call; one entry per exit code with its
    // meaning.
    static constexpr CliExitMeaning kMeanings[] = {
        {kExitOk, "success"},
        {kExitBadArguments, "bad arguments, an unknown address or nothing to export"},
        {kExitReadFailed, "a file could not be read"},
        {kExitNotKeyDatabase, "not a key database"},
        {kExitNoDevice, "device not connected"},
        {kExitNoAck, "no acknowledge from the device"},
        {kExitVerifyFailed, "verification failed"},
        {kExitWriteFailed, "a file could not be written"},
        {kExitKeyCrcFault, "a key read from the device has a wrong check byte, or two reads differ"},
        {kExitMalformedText, "a line of the text is malformed; nothing was written"},
    };
    return kMeanings;
}
