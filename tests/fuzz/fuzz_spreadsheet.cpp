// Spreadsheet text as the import reads it, into a small database.
#include <cstdint>

#include "fuzz_model.h"
#include "fuzz_support.h"
#include "spreadsheet_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    NullReporter report;
    DatabaseModel model(report);
    FillSmallDatabase(model);
    const std::size_t before = model.Rows.size();
    TextFault fault;
    const bool ok = ImportSpreadsheetText(model, std::string(Bytes(data, size)), &fault);
    FuzzCheck(ok || fault.line >= 1, "a fault names its line");
    CheckAddedRows(model, before, true);
    return 0;
}
