/*
 * Opens a key database for a command and marks the addresses named on its command line.
 * OpenForCommand turns the result of OpenKeyDatabase into an exit code. MarkAddresses works on the
 * opened model's rows: it keys the first row of each address group by its caption, so the CP1251
 * names given to --mark can be looked up.
 */
#include "cli_database.h"

#include <cstdint>
#include <unordered_map>

#include "Cp1251.h"
#include "address_groups.h"
#include "address_text.h"
#include "key_database.h"

using namespace cp1251_literals;

int OpenForCommand(DatabaseModel& model, const std::string& path, CliContext& io) {
    std::string reason;
    const int result = OpenKeyDatabase(model, path, &reason);
    // OpenKeyDatabase reports success with 1; a negative result means the file is no key database,
    // and any other value means a read failure.
    if (result == 1) return kExitOk;
    if (!reason.empty()) PrintError(io, reason);
    return result < 0 ? kExitNotKeyDatabase : kExitReadFailed;
}

bool MarkAddresses(DatabaseModel& model, const AddressChoice& choice, CliContext& io) {
    const AddressGroups groups(model.Rows);
    // Groups with the same caption share one entry, so one name marks the first row of each of
    // them.
    std::unordered_map<std::string, std::vector<uint32_t>> lines;
    for (std::size_t g = 0; g < groups.GroupCount(); ++g) {
        const uint32_t first = groups.Group(g).front();
        if (choice.all)
            model.Rows[first].Marked = true;
        else
            lines[AddressCaption(model.Rows[first], false)].push_back(first);
    }
    bool found = true;
    for (const auto& address : choice.addresses) {
        const auto line = lines.find(address);
        if (line == lines.end()) {
            PrintError(io, "адрес '"_cp + address + "' не найден в базе"_cp);
            found = false;
            continue;
        }
        for (uint32_t pos : line->second) model.Rows[pos].Marked = true;
    }
    return found;
}
