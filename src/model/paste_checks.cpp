/*
 * Parses the text as address text and as key text, keeps both verdicts and counts the check.
 */
#include "paste_checks.h"

#include "clipboard_text.h"

void PasteChecks::Check(DatabaseModel& model, std::string_view text) {
    addressText_ = ParseAddressText(model, text, true);
    keyText_ = ParseKeyText(model, text, BaseRecord(), true);
    known_ = true;
    ++checks_;
}
