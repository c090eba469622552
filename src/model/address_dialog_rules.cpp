/*
 * Holds the address dialog's rules that need no widget. LookOf picks the caption, the shown panels
 * and the add button for each mode. The dialog then passes those panels to LayoutAddressDialog,
 * which stacks the shown ones. HouseFieldKey decides what a typed character does in the house,
 * corpus and entrance fields. FindStreetIgnoringCase maps a typed street to a stored one.
 */
#include "address_dialog_rules.h"

#include "Cp1251.h"
#include "address_text.h"

using namespace cp1251_literals;

namespace {

constexpr int kFirstTop = 8;
constexpr int kPanelStep = 64;
// The 40-pixel buttons and 7 pixels under them; with the window frame's 27
// pixels the dialog is 74 pixels taller than the buttons' top.
constexpr int kButtonsAndMargin = 47;

constexpr char kBackspace = 8;

bool IsCyrillicLetter(char key) {
    // А..я; Ё and ё lie outside and are refused with the other letters.
    return static_cast<unsigned char>(key) >= 0xC0;
}

}  // namespace

AddressDialogLook LookOf(AddressDialogMode mode, const BaseRecord& row) {
    AddressDialogLook look;
    auto& p = look.panels;
    switch (mode) {
        case AddressDialogMode::kAddAddress:
            look.caption = "Добавление адреса с ключом"_cp;
            p = {true, true, true, true};
            // Only the two add modes show the add-and-stay button.
            look.addShown = true;
            break;
        case AddressDialogMode::kAddKey:
            look.caption = "Добавление ключа по адресу: "_cp + AddressCaption(row, false);
            p = {false, false, true, true};
            look.addShown = true;
            break;
        case AddressDialogMode::kEditAddress:
            look.caption = "Редактирование адреса"_cp;
            p = {true, true, false, false};
            break;
        case AddressDialogMode::kEditKey:
            look.caption = "Редактирование ключа по адресу: "_cp + AddressCaption(row, false);
            p = {false, false, true, true};
            break;
        case AddressDialogMode::kRenameStreet:
            // Only the street panel is shown, and the row's current street is quoted in the
            // caption.
            look.caption = "Переименовать все записи с улицей '"_cp + row.Street + "' на ... "_cp;
            p = {true, false, false, false};
            break;
    }
    return look;
}

AddressDialogLayout LayoutAddressDialog(const std::array<bool, kPanelCount>& shown) {
    AddressDialogLayout layout;
    int y = kFirstTop;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Hidden panels take no space. For example, {false, false, true, true} puts the key panel
        // at 8 and the comment panel at 72, with the buttons at 136 and a height of 183. With all
        // four shown, the buttons sit at 264 and the height is 311.
        layout.panelTop[i] = shown[i] ? y : -1;
        if (shown[i]) y += kPanelStep;
    }
    layout.buttonsTop = y;
    layout.height = y + kButtonsAndMargin;
    return layout;
}

HouseKeyAction HouseFieldKey(HouseField field, char key, bool caretAtStart) {
    const bool house = field == HouseField::kHouse;
    // Backspace is checked first, so it is accepted in every field.
    if (key == kBackspace) return HouseKeyAction::kAccept;
    if (key == ' ') {
        if (house) return HouseKeyAction::kToCorpus;
        // A blank in the entrance field has nowhere further to go, so it is refused.
        return field == HouseField::kCorpus ? HouseKeyAction::kToEntrance : HouseKeyAction::kRefuse;
    }
    // '/' and '-' jump from any field, including the one they name.
    if (key == '/') return HouseKeyAction::kToCorpus;
    if (key == '-') return HouseKeyAction::kToEntrance;
    if (key >= '0' && key <= '9') return HouseKeyAction::kAccept;
    // Other control characters reach only the house field; the corpus and entrance fields refuse
    // them.
    if (static_cast<unsigned char>(key) < 32) return house ? HouseKeyAction::kAccept : HouseKeyAction::kRefuse;
    // A house is a number first: a letter may follow it, never begin it.
    if (IsCyrillicLetter(key)) return house && !caretAtStart ? HouseKeyAction::kAccept : HouseKeyAction::kRefuse;
    return HouseKeyAction::kRefuse;
}

int FindStreetIgnoringCase(const std::vector<std::string>& streets, std::string_view text) {
    // The typed text is lowered once; each stored street is lowered one character at a time as it
    // is compared.
    const std::string lower = cp1251::ToLower(text);
    for (std::size_t i = 0; i < streets.size(); ++i) {
        const std::string& street = streets[i];
        // Equal length is required because the comparison goes character by character against the
        // lowered text.
        if (street.size() != lower.size()) continue;
        std::size_t k = 0;
        while (k < lower.size() && cp1251::ToLower(street[k]) == lower[k]) ++k;
        if (k == lower.size()) return static_cast<int>(i);
    }
    return -1;
}
