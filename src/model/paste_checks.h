#pragma once
// Whether the two paste commands of a database window may run: Paste while
// the clipboard holds well-formed address text (the empty text included),
// Paste keys while there is a current address and the clipboard holds
// well-formed key text. The window asks at every repaint; parsing a large
// clipboard twice each time made every repaint slow, so the verdicts are
// kept until the clipboard changes. The key text's verdict does not depend
// on the address it would go under, so a new current address needs no parse.

#include <string_view>

#include "records.h"

class PasteChecks {
public:
    // The clipboard changed: the verdicts are unknown until the next Check.
    void Invalidate() { known_ = false; }
    bool Known() const { return known_; }
    // Checks the clipboard's text as address text and as key text, adding
    // nothing to `model`.
    void Check(DatabaseModel& model, std::string_view text);

    bool PasteEnabled() const { return known_ && addressText_; }
    bool PasteKeyEnabled(bool currentAddress) const { return known_ && currentAddress && keyText_; }

    // How many texts were checked: what a repaint must not add to.
    int Checks() const { return checks_; }

private:
    bool known_ = false;
    bool addressText_ = false;
    bool keyText_ = false;
    int checks_ = 0;
};
