// The key database commands: the same core and messages as the database window.
#include <cstdio>
#include <string>

#include "Cp1251.h"
#include "address_text.h"
#include "cli_database.h"
#include "cli_reporter.h"
#include "commands.h"
#include "key_database.h"
#include "notebook_export.h"

using namespace cp1251_literals;

namespace {

// Formats the low byte as two upper-case hex digits: 131 gives "0x83".
std::string Hex2(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

}  // namespace

int RunInfoCommand(const CliRequest& request, CliContext& io) {
    const std::string& path = request.positional[0];
    CliReporter report(io);
    const std::string shownPath = cp1251::FromUtf8(path);
    // Opens the file read-only as a plain table, so its header is shown even when its fields are
    // not those of a key database.
    DBF table(path, DbfAccess::kReadOnly);
    if (!table.open()) {
        report.ShowSystemMessage("Ошибка при загрузке базы!"_cp, shownPath, kMessageError);
        PrintError(io, table.error_text());
        return kExitReadFailed;
    }
    PrintLine(io.out, "Версия: "_cp + Hex2(table.version()));
    PrintLine(io.out, "Записей: "_cp + std::to_string(table.record_count()));
    PrintLine(io.out, "Длина заголовка: "_cp + std::to_string(table.header_length()));
    PrintLine(io.out, "Длина записи: "_cp + std::to_string(table.record_length()));
    PrintLine(io.out, "Поля: "_cp + std::to_string(table.field_count()));
    // Field names are fetched by a 1-based index, while lengths and decimals take that index less
    // one; the type is looked up by name.
    for (int i = 1; i <= table.field_count(); ++i) {
        std::string name;
        table.field_name(i, name);
        PrintLine(io.out, "  " + name + " " + std::string(1, table.field_type(name)) + " " +
                              std::to_string(table.field_len(i - 1)) + " " +
                              std::to_string(table.field_decimals(i - 1)));
    }
    // The field check comes after the listing, so the fields of a wrong file are still printed
    // before exit 3.
    if (std::string reason; !HasKeyDatabaseFields(table, &reason)) {
        report.ShowSystemMessage("Формат файла не соответствует базе!"_cp, shownPath, kMessageError);
        PrintError(io, reason);
        return kExitNotKeyDatabase;
    }
    PrintLine(io.out, "База ключей: да"_cp);
    return kExitOk;
}

int RunListCommand(const CliRequest& request, CliContext& io) {
    CliReporter report(io);
    DatabaseModel model(report);
    if (const int status = OpenForCommand(model, request.positional[0], io); status != kExitOk) return status;
    // Converted and written some lines at a time rather than line by line.
    std::string lines;
    for (const auto& row : model.Rows) {
        AppendAddressTextLine(lines, row);
        // Once the buffer holds 64 KiB it is converted and written, which keeps memory bounded for
        // large databases.
        if (lines.size() >= 65536) {
            io.out << cp1251::ToUtf8(lines);
            lines.clear();
        }
    }
    // Writes whatever remains, which may be nothing.
    io.out << cp1251::ToUtf8(lines);
    return kExitOk;
}

int RunNormalizeCommand(const CliRequest& request, CliContext& io) {
    CliReporter report(io);
    DatabaseModel model(report);
    if (const int status = OpenForCommand(model, request.positional[0], io); status != kExitOk) return status;
    // Nothing is changed between opening and saving, so OUT holds the rows as OpenKeyDatabase
    // loaded them.
    return SaveKeyDatabase(model, request.positional[1]) ? kExitOk : kExitWriteFailed;
}

int RunExportNbx4Command(const CliRequest& request, CliContext& io) {
    CliReporter report(io);
    DatabaseModel model(report);
    if (const int status = OpenForCommand(model, request.positional[0], io); status != kExitOk) return status;
    // An unknown address stops the export before anything is written.
    if (!MarkAddresses(model, request.marks, io)) return kExitBadArguments;
    switch (ExportMarkedToNotebook(model, request.positional[1])) {
        case NotebookExport::kWritten:
            return kExitOk;
        // Having no marked entries to export counts as a usage error, not as a write failure.
        case NotebookExport::kNothingToExport:
            return kExitBadArguments;
        // Any other result is taken as a write failure.
        default:
            return kExitWriteFailed;
    }
}
