/*
 * Sells characteristic steps for crystals and keeps the rows in line with the hero's
 * characterList. SetIndex spends the crystal and raises the base before Info writes the values;
 * without crystals it leaves the hero unchanged, turns the panel to the shop page and raises
 * eventShop. While enabled, the list also runs Info on SkillButton's event. SetLoc writes names
 * and icons separately from the values.
 */
#include "items/UpdateCharacteristicsInfo.h"

#include "combat/SkillButton.h"
#include "dialogue/LocalizationManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/InfoPanel.h"

#include <algorithm>
#include <limits>
#include <string>

UpdateCharacteristicsInfo::EventShop UpdateCharacteristicsInfo::eventShop;

namespace {
// eventShop is static and outlives the pages that subscribe to it, so its clearing is registered
// with the static reset.
const engine::StaticReset upgradeStatics{"UpdateCharacteristicsInfo", engine::StaticScope::program,
                                         &UpdateCharacteristicsInfo::ResetStatics};

const engine::Color kRaised{0, 1, 0, 1};
const engine::Color kPlain{0.5f, 0.5f, 0.5f, 1};
const engine::Color kCapped{1, 0, 0, 1};

template <class T>
T* componentAt(engine::GameObject* row, std::size_t first, std::size_t second) {
    engine::GameObject* a = row ? row->child(first) : nullptr;
    engine::GameObject* b = a ? a->child(second) : nullptr;
    return b ? b->getComponent<T>() : nullptr;
}

// The two flags decide the dressing: value 5 with plus and percent gives "+5%", with neither "5".
std::string shown(const Characteristic& c) {
    std::string text = c.plus ? "+" : "";
    text += std::to_string(c.value);
    if (c.percent) text += "%";
    return text;
}
} // namespace

UpdateCharacteristicsInfo::UpdateCharacteristicsInfo() {
    // The rows' upgrade controls and the hub's count-up call these.
    onMessage("SetIndex", &UpdateCharacteristicsInfo::SetIndex);
    onMessage("Info", &UpdateCharacteristicsInfo::Info);
    onMessage("SetLoc", &UpdateCharacteristicsInfo::SetLoc);
}

void UpdateCharacteristicsInfo::onEnable() {
    SkillButton::EventSkillButton.subscribe(this, &UpdateCharacteristicsInfo::Info);
    SetLoc();
    // The page shows the hero as he stands whenever it is turned to, not only after an upgrade.
    Info();
}

void UpdateCharacteristicsInfo::onDisable() {
    SkillButton::EventSkillButton.unsubscribe(this, &UpdateCharacteristicsInfo::Info);
}

void UpdateCharacteristicsInfo::start() {
    SetLoc();
}

void UpdateCharacteristicsInfo::SetIndex(std::int32_t i) {
    PlayerClass* hero = HeroInformation::player.get();
    if (!hero) return;
    // A control of a row the hero has no characteristic for buys nothing.
    if (i < 0 || static_cast<std::size_t>(i) >= hero->characterList.size()) {
        engine::Log::warning("upgrades: no characteristic at position ", i, " of ",
                             hero->characterList.size());
        return;
    }
    index = i;
    // The panel is turned before the event is raised, because the shop page listens to eventShop
    // only while it is enabled. By now index already names the chosen row, although nothing is
    // bought.
    if (hero->experiencePoint <= 0) {
        if (InfoPanel* panel = infoPanel.get()) panel->SetMenuState(InfoPanel::kShopPage);
        Shop();
        return;
    }
    // One crystal is taken whatever the size of k. The check above leaves at least 1, so the count
    // cannot fall below zero.
    hero->experiencePoint -= 1;
    Characteristic& c = *hero->characterList[static_cast<std::size_t>(index)];
    // The base stays inside its 32-bit field however often a step is bought.
    const std::int64_t raised = std::int64_t{c.bonus} + c.k;
    // For example, bonus 10 with k 2 becomes 12, while 2147483640 with k 10 is cut to 2147483647.
    c.bonus = static_cast<std::int32_t>(
        std::min<std::int64_t>(raised, std::numeric_limits<std::int32_t>::max()));
    HeroInformation::UpdateInformation();
    // Info prints value, not the bonus just raised, so it must come after the hero's own update.
    hero->UpdateAbilitys();
    Info();
    HeroInformation::ButtonSet(true);
}

void UpdateCharacteristicsInfo::Info() {
    const PlayerClass* hero = HeroInformation::player.get();
    if (!hero) return;
    // The shorter of the two counts bounds the loop, which keeps both the child and the
    // characteristic index valid.
    const std::size_t rows = std::min(gameObject().childCount(), hero->characterList.size());
    for (std::size_t i = 0; i < rows; ++i) {
        engine::GameObject* row = gameObject().child(i);
        const Characteristic& c = *hero->characterList[i];
        engine::Text* label = componentAt<engine::Text>(row, 1, 0);
        engine::GameObject* upgrade = row->child(2);
        // Reaching the maximum already counts as capped: 50 of 50 hides the upgrade control, and a
        // value that later drops to 49 brings it back.
        const bool below = c.value < c.maxValue;
        if (upgrade) upgrade->setActive(below);
        if (!label) continue;
        label->bestFit = true;
        label->minSize = kValueMinSize;
        label->maxSize = kValueMaxSize;
        // The cap is tested first, so a characteristic that is both capped and raised shows red,
        // not green.
        label->color = !below ? kCapped : c.isUp ? kRaised : kPlain;
        label->text = shown(c);
    }
}

void UpdateCharacteristicsInfo::SetLoc() {
    // Index 0 selects the Russian names; every other value selects the English ones.
    const std::vector<std::string>& names =
        LocalizationManager::localizationIndex != 0 ? english : russian;
    // A row beyond the end of a list keeps the icon or name it already has.
    for (std::size_t p = 0; p < gameObject().childCount(); ++p) {
        engine::GameObject* row = gameObject().child(p);
        if (auto* icon = componentAt<engine::Image>(row, 3, 1);
            icon && p < characteristicSprite.size())
            icon->sprite = characteristicSprite[p];
        if (auto* name = componentAt<engine::Text>(row, 0, 0); name && p < names.size())
            name->text = names[p];
    }
}

void UpdateCharacteristicsInfo::Shop() {
    eventShop.raise();
}

void UpdateCharacteristicsInfo::ResetStatics() {
    eventShop.clear();
}
