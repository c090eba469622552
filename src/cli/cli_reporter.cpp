/*
 * Shows the model's messages on the command line: errors through PrintError, all others on the
 * output stream.
 */
#include "cli_reporter.h"

void CliReporter::ShowSystemMessage(const std::string& text, const std::string& detail, int kind) {
    const std::string line = detail.empty() ? text : text + "  " + detail;
    if (kind == kMessageError) {
        PrintError(io_, line);
    } else {
        PrintLine(io_.out, line);
    }
}
