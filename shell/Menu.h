#pragma once
// The menu, on the scene object "MenuUi": its buttons along the side and the states they select.
// While the menu is shown the game stands paused in it (GameController::pause); the flag follows
// the menu object, so every way of opening or closing the menu keeps it right.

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
    void onEnable() override;
    void onDisable() override;
    void start() override;

    // Shows the state at `idButton` and hides every other, with the menu's choice sound.
    void StateButtons(std::int32_t idButton);
};
