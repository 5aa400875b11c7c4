#include "shell/Menu.h"

#include "platform/core/World.h"
#include "platform/ui/FocusScope.h"
#include "shell/AudioManager.h"
#include "shell/InfoPanel.h"
#include "shell/PauseFlag.h"

namespace {
constexpr int kChoiceSound = 0;

// The menu as a whole: "MenuUi" at or above this component, else the component's own object.
engine::GameObject& menuRoot(engine::GameObject& own) {
    for (engine::GameObject* o = &own; o; o = o->parent())
        if (o->name() == "MenuUi") return *o;
    return own;
}

template <class T>
void ensure(engine::GameObject& o) {
    if (!o.getComponent<T>()) o.addComponent<T>();
}
} // namespace

Menu::Menu() {
    onMessage("StateButtons", &Menu::StateButtons);
}

void Menu::onCreate() {
    if (engine::GameObject* manager = world().find("GameManager"))
        audioManager = manager->getComponent<AudioManager>();
    engine::GameObject& root = menuRoot(gameObject());
    // The game stands paused while the menu is shown, and the menu is worked with the keyboard
    // or a gamepad too: every control of it, its pages' included, takes the focus.
    ensure<PauseFlag>(root);
    ensure<engine::FocusScope>(root);
}

void Menu::start() {
    for (const auto& button : menuButtons)
        if (engine::GameObject* b = button.get()) b->setActive(true);
    StateButtons(0);
    // The game may have opened the menu on another page (a reward opens the shop): its entry is
    // the one marked.
    if (engine::GameObject* window = gameObject().parent())
        if (InfoPanel* panel = window->getComponentInChildren<InfoPanel>(true))
            if (panel->shownPage() >= 0) ShowChosen(panel->shownPage());
}

void Menu::StateButtons(std::int32_t idButton) {
    if (AudioManager* sounds = audioManager.get()) sounds->MenuAudio(kChoiceSound);
    ShowChosen(idButton);
}

void Menu::ShowChosen(std::int32_t idButton) {
    for (std::size_t i = 0; i < stateMenu.size(); ++i)
        if (engine::GameObject* state = stateMenu[i].get())
            state->setActive(static_cast<std::int64_t>(i) == idButton);
}
