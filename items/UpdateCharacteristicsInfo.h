#pragma once
// The characteristic list of the menu's upgrade page. Its direct children are the twelve rows,
// row i for the hero's characterList[i]; inside a row, child 0 -> child 0 is the name label,
// child 1 -> child 0 the value label, child 2 the upgrade control and child 3 -> child 1 the icon.
// Every upgrade costs one crystal (the hero's experiencePoint) and adds the characteristic's step
// `k` to its base; with no crystals the menu turns to the gem shop instead (eventShop).

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class InfoPanel;

class UpdateCharacteristicsInfo : public engine::Component {
public:
    using EventShop = engine::Event<>;
    // Raised when an upgrade is tried without crystals; the gem shop page refreshes on it.
    static EventShop eventShop;

    // Value label sizes: best fit between these.
    static constexpr int kValueMinSize = 0;
    static constexpr int kValueMaxSize = 15;

    // Authored: the menu's page switcher, the twelve icons (sprite names, in list order) and the
    // twelve names in both menu languages.
    engine::Ref<InfoPanel> infoPanel;
    std::vector<std::string> characteristicSprite;
    std::vector<std::string> russian;
    std::vector<std::string> english;
    // The characteristic chosen last.
    std::int32_t index = 0;

    UpdateCharacteristicsInfo();

    // Names, icons and values, each time the page is shown.
    void onEnable() override;
    void onDisable() override;
    void start() override;

    // Raises characteristic `i` one step for one crystal; with none, opens the gem shop.
    void SetIndex(std::int32_t i);
    // Writes every row's value, in green while artifacts raise it, grey otherwise and red at its
    // cap, where the row's upgrade control goes.
    void Info();
    // Writes every row's name, in the menu language, and its icon.
    void SetLoc();
    // Raises eventShop.
    static void Shop();

    // Empties eventShop; registered with engine::StaticState.
    static void ResetStatics();
};
