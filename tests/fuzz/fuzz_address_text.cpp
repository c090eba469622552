// Address text as Paste reads it: checked only, then added into a small
// database. Both must give the same verdict; what is added is well formed.
#include <cstdint>

#include "clipboard_text.h"
#include "fuzz_model.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(Bytes(data, size));
    NullReporter report;
    DatabaseModel model(report);
    FillSmallDatabase(model);
    const std::size_t before = model.Rows.size();
    TextFault checkFault, addFault;
    const bool checked = ParseAddressText(model, text, true, &checkFault);
    FuzzCheck(model.Rows.size() == before, "checking adds nothing");
    const bool added = ParseAddressText(model, text, false, &addFault);
    FuzzCheck(checked == added, "checking and adding agree");
    FuzzCheck(checked || (checkFault.line == addFault.line && checkFault.reason == addFault.reason),
              "the same fault at the same line");
    CheckAddedRows(model, before, false);
    return 0;
}
