#pragma once
// The settings page's language control: a press switches the menu language between Russian and
// the second language, keeps the choice in the stored settings and opens the game scene again,
// so every caption, hint, item name and the NPC's dialogue are read anew in that language. The
// hero is saved first and comes back at the start point, as on any load of the dungeon.
// The dialogue follows the menu: Russian with Russian, otherwise the device's dialogue language
// (English when the device speaks Russian or a language the dialogue files do not cover).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

class LanguageSwitch : public engine::Component {
public:
    static constexpr std::string_view kGameScene = "GameScene";

    // Authored on the scene.
    engine::Ref<engine::Text> label; // shows the language in use
    std::string scene{kGameScene};   // the scene opened again in the new language

    LanguageSwitch();
    void start() override;

    void SwitchLanguage();

    // The name a language goes by in the menu, in itself: "Русский", "English".
    static std::string_view languageName(std::int32_t menuIndex);

private:
    bool leaving_ = false; // one load per press, however many presses reach it before it happens
};
