#pragma once
// The rules of the address dialog that need no widget: what it shows in each
// of its modes and how high it is then, what a key typed into the house,
// corpus and entrance fields does, and which stored street a typed one
// stands for.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "records.h"

// The mode numbers are what the commands pass.
enum class AddressDialogMode { kAddAddress = 0, kAddKey = 1, kEditAddress = 2, kEditKey = 3, kRenameStreet = 4 };

// The four panels, top to bottom.
enum AddressDialogPanel { kStreetPanel, kHousePanel, kKeyPanel, kCommentPanel, kPanelCount };

struct AddressDialogLook {
    std::string caption;  // CP1251
    std::array<bool, kPanelCount> panels{};
    bool addShown = false;  // the add-and-stay button
};

// Caption, panels and buttons of a mode; `row` is the row the dialog opens
// on (ignored for kAddAddress).
AddressDialogLook LookOf(AddressDialogMode mode, const BaseRecord& row);

// Where the shown panels and the buttons stand: each shown panel 64 pixels
// below the one before, starting at 8; the buttons under the last one.
struct AddressDialogLayout {
    std::array<int, kPanelCount> panelTop{};  // -1 for a hidden panel
    int buttonsTop = 0;
    int height = 0;  // of the dialog's client area: 311 with every panel shown
};
AddressDialogLayout LayoutAddressDialog(const std::array<bool, kPanelCount>& shown);

// The fields that take a house address in three parts.
enum class HouseField { kHouse, kCorpus, kEntrance };

enum class HouseKeyAction {
    kAccept,      // the character goes into the field
    kRefuse,      // nothing happens
    kToCorpus,    // nothing is entered, the corpus field takes the focus
    kToEntrance,  // nothing is entered, the entrance field takes the focus
};

// A CP1251 character typed into one of the three fields, with the caret at
// the start of the text or not. Digits go anywhere; a house may go on with
// Cyrillic letters after its number; blank, "/" and "-" jump on, so that
// "12/3-4" lands as house 12, corpus 3, entrance 4.
HouseKeyAction HouseFieldKey(HouseField field, char key, bool caretAtStart);

// The first of `streets` equal to `text` but for letter case (the code
// page's upper and lower case, Ё and ё included), or -1.
int FindStreetIgnoringCase(const std::vector<std::string>& streets, std::string_view text);
