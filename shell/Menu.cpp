#include "shell/Menu.h"

#include "platform/core/World.h"
#include "platform/ui/FocusScope.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

namespace {
constexpr int kChoiceSound = 0;
} // namespace

Menu::Menu() {
    onMessage("StateButtons", &Menu::StateButtons);
}

void Menu::onCreate() {
    if (engine::GameObject* manager = world().find("GameManager"))
        audioManager = manager->getComponent<AudioManager>();
    // The menu is worked with the keyboard or a gamepad too: its controls take the focus.
    if (!gameObject().getComponent<engine::FocusScope>())
        gameObject().addComponent<engine::FocusScope>();
}

void Menu::onEnable() {
    GameController::pause = true;
}

void Menu::onDisable() {
    GameController::pause = false;
}

void Menu::start() {
    for (const auto& button : menuButtons)
        if (engine::GameObject* b = button.get()) b->setActive(true);
    StateButtons(0);
}

void Menu::StateButtons(std::int32_t idButton) {
    if (AudioManager* sounds = audioManager.get()) sounds->MenuAudio(kChoiceSound);
    for (std::size_t i = 0; i < stateMenu.size(); ++i)
        if (engine::GameObject* state = stateMenu[i].get())
            state->setActive(static_cast<std::int64_t>(i) == idButton);
}
