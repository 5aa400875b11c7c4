/*
 * Supplies an item's name in the chosen language and its bonus text, starting from two blank
 * localizations.
 */
#include "items/Item.h"

namespace {
ItemLocalization blankLocalization() {
    return ItemLocalization{"", "", "", ""};
}
} // namespace

Item::Item() : itemLocalizations{blankLocalization(), blankLocalization()} {}

const std::string& Item::Name(int languageIndex) const {
    static const std::string none;
    // Index 0 picks the first entry and any other value, negative included, the second. If that
    // entry is absent, the static empty string keeps the returned reference valid.
    std::size_t at = languageIndex == 0 ? 0 : 1;
    return at < itemLocalizations.size() ? itemLocalizations[at].name : none;
}

std::string Item::BonusText(bool percent) const {
    std::string text = "+";
    text += std::to_string(bonusValue);
    if (percent) text += '%';
    return text;
}
