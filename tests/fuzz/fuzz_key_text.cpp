// Key text as Paste keys reads it under one address of a small database:
// checked only, then added.
#include <cstdint>

#include "clipboard_text.h"
#include "fuzz_model.h"
#include "fuzz_support.h"

// The input is used raw as key text, and it is pasted under the first row's address, Mira 1 with
// entrance 2, of the six-row database.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(Bytes(data, size));
    NullReporter report;
    DatabaseModel model(report);
    FillSmallDatabase(model);
    const std::size_t before = model.Rows.size();
    const BaseRecord address = model.Rows.front();
    TextFault checkFault, addFault;
    // With true the text is only checked, and the size check below holds that pass to adding
    // nothing; the second call, with false, adds, and must give the same verdict.
    const bool checked = ParseKeyText(model, text, address, true, &checkFault);
    FuzzCheck(model.Rows.size() == before, "checking adds nothing");
    const bool added = ParseKeyText(model, text, address, false, &addFault);
    FuzzCheck(checked == added, "checking and adding agree");
    // Only a refused text compares fault lines; after success the faults are not looked at.
    FuzzCheck(checked || checkFault.line == addFault.line, "the same fault line");
    // false: pasted keys are not held to a check byte, unlike spreadsheet rows.
    CheckAddedRows(model, before, false);
    for (std::size_t i = before; i < model.Rows.size(); ++i) {
        FuzzCheck(SameAddress(model.Rows[i], address), "keys go under the given address");
        FuzzCheck(!model.Rows[i].KeyDef, "pasted keys are never default");
    }
    return 0;
}
