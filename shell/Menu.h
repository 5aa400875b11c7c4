#pragma once
// The menu, on the scene object "MenuUi" or an object inside it: its buttons along the side and
// the states they select. When created it makes "MenuUi" keep the pause flag (PauseFlag) and take
// the keyboard and gamepad focus (FocusScope), unless the scene gave them already.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

class AudioManager;

class Menu : public engine::Component {
public:
    // Authored on the scene.
    std::vector<engine::Ref<engine::GameObject>> menuButtons;
    std::vector<engine::Ref<engine::GameObject>> stateMenu;

    // The sound banks of "GameManager", found when the menu is created.
    engine::Ref<AudioManager> audioManager;

    Menu();

    void onCreate() override;
    void start() override;

    // Shows the state at `idButton` and hides every other, with the menu's choice sound.
    void StateButtons(std::int32_t idButton);
    // The same choice without the sound: the panel turned to a page by the game (a reward, a
    // locked skill, an upgrade without crystals) marks that page's entry.
    void ShowChosen(std::int32_t idButton);
};
