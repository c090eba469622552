// The key database loader fed whole files, as opening a file does it: field
// check, every record, one default key per address, the program's order.
#include <cstdint>
#include <string>

#include "address_groups.h"
#include "fuzz_support.h"
#include "key_database.h"
#include "reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string& path = ScratchFile("keys.dbf", data, size);
    NullReporter report;
    DatabaseModel model(report);
    const int opened = OpenKeyDatabase(model, path);
    FuzzCheck(opened == 1 || opened == 0 || opened == -1, "1, 0 or -1");
    if (opened != 1) {
        FuzzCheck(model.Rows.empty() || opened == 0, "a foreign file gives no rows");
        return 0;
    }
    for (std::size_t i = 0; i < model.Rows.size(); ++i)
        FuzzCheck(model.Rows[i].Number == static_cast<int32_t>(i + 1), "rows renumbered");
    const AddressGroups groups(model.Rows);
    for (std::size_t g = 0; g < groups.GroupCount(); ++g) {
        int defaults = 0;
        for (uint32_t pos : groups.Group(g)) defaults += model.Rows[pos].KeyDef ? 1 : 0;
        FuzzCheck(defaults == 1, "one default key per address");
    }
    return 0;
}
