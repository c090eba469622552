// The clipboard's text formats on the command line: copy prints address
// text, paste, import and paste-keys add text from a file or standard input
// as the database window's commands add it from the clipboard. A command
// line tool does all or nothing: a malformed line writes no file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "cli_database.h"
#include "cli_reporter.h"
#include "clipboard_text.h"
#include "commands.h"
#include "key_database.h"
#include "spreadsheet_import.h"

using namespace cp1251_literals;

namespace {

// The text of a file, or of standard input for "-", as CP1251: UTF-8 is
// converted as clipboard text is (a leading byte-order mark dropped); a
// file that is not valid UTF-8 is taken as CP1251. A last line without its
// line feed gets one: a file's last line is as much a line as the others.
bool ReadText(const std::string& path, CliContext& io, std::string& text) {
    std::string bytes;
    if (path == "-") {
        bytes.assign(std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(path, std::ios::binary);
        std::error_code error;
        if (file && !std::filesystem::is_directory(path, error))
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!file || file.bad() || std::filesystem::is_directory(path, error)) {
            PrintError(io, "Ошибка при чтении файла!  "_cp + cp1251::FromUtf8(path));
            return false;
        }
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    text = cp1251::IsValidUtf8(bytes) ? cp1251::FromUtf8(bytes) : bytes;
    if (!text.empty() && text.back() != '\n') text += '\n';
    return true;
}

int Malformed(CliContext& io, const std::string& path, const TextFault& fault) {
    const std::string name = path == "-" ? "стандартный ввод"_cp : cp1251::FromUtf8(path);
    PrintError(io,
               name + ", строка "_cp + std::to_string(fault.line) + ": "_cp + fault.reason + "; файл не записан"_cp);
    return kExitMalformedText;
}

using Adder = bool (*)(DatabaseModel& model, const std::string& text, const BaseRecord& address, TextFault& fault);

// Opens IN, adds TEXTFILE with `add`, orders (and with `normalize` settles
// the default keys) as the window does afterwards, and saves OUT.
int AddText(const CliRequest& request, CliContext& io, Adder add, bool normalize) {
    CliReporter report(io);
    DatabaseModel model(report);
    if (const int status = OpenForCommand(model, request.positional[0], io); status != kExitOk) return status;
    BaseRecord address;
    if (request.Has("--address")) {
        if (!MarkAddresses(model, {.all = false, .addresses = {request.Value("--address")}}, io))
            return kExitBadArguments;
        for (const auto& row : model.Rows)
            if (row.Marked) address = row;
    }
    std::string text;
    if (!ReadText(request.positional[1], io, text)) return kExitReadFailed;
    TextFault fault;
    if (!add(model, text, address, fault)) return Malformed(io, request.positional[1], fault);
    if (normalize)
        model.NormalizeDefaultKeys();
    else
        model.ReorderRows();
    return SaveKeyDatabase(model, request.positional[2]) ? kExitOk : kExitWriteFailed;
}

}  // namespace

int RunCopyCommand(const CliRequest& request, CliContext& io) {
    CliReporter report(io);
    DatabaseModel model(report);
    if (const int status = OpenForCommand(model, request.positional[0], io); status != kExitOk) return status;
    if (!MarkAddresses(model, request.marks, io)) return kExitBadArguments;
    // The address lines as the window lists them, the chosen ones selected.
    std::vector<BaseRecord> lines;
    for (const auto& row : model.Rows) {
        if (!lines.empty() && SameAddress(lines.back(), row)) continue;
        lines.push_back(row);
        lines.back().Selected = row.Marked;
    }
    io.out << cp1251::ToUtf8(CopyAddressesText(model, lines, true));
    return kExitOk;
}

int RunPasteCommand(const CliRequest& request, CliContext& io) {
    const Adder add = [](DatabaseModel& model, const std::string& text, const BaseRecord&, TextFault& fault) {
        return ParseAddressText(model, text, false, &fault);
    };
    return AddText(request, io, add, true);
}

int RunImportCommand(const CliRequest& request, CliContext& io) {
    const Adder add = [](DatabaseModel& model, const std::string& text, const BaseRecord&, TextFault& fault) {
        return ImportSpreadsheetText(model, text, &fault);
    };
    return AddText(request, io, add, true);
}

int RunPasteKeysCommand(const CliRequest& request, CliContext& io) {
    const Adder add = [](DatabaseModel& model, const std::string& text, const BaseRecord& address, TextFault& fault) {
        return ParseKeyText(model, text, address, false, &fault);
    };
    return AddText(request, io, add, false);
}
