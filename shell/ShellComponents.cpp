#include "shell/ShellComponents.h"

#include "platform/audio/AudioClipField.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Slider.h"
#include "shell/First.h"
#include "shell/GameController.h"
#include "shell/InfoPanel.h"
#include "shell/Menu.h"
#include "shell/StartGame.h"

void registerShellComponents(engine::ComponentRegistry& registry) {
    registry.add<First>("First")
        .field<&First::first>("Sound played once when the first-launch intro begins.")
        .field<&First::slider>("Path of the loading bar; follows the game scene's load, 0 to 1.")
        .field<&First::Splash>("Path of the splash, shown when the first-launch intro begins.")
        .field<&First::IntroVideo>("Path of the intro, shown with the splash.");
    registry.add<StartGame>("StartGame")
        .field<&StartGame::gameController>("Path of the object with the game controller.")
        .field<&StartGame::pauseObject>("Path of the pause control, hidden for the first 2 s.");
    registry.add<GameController>("GameController");
    registry.add<Menu>("Menu")
        .field<&Menu::menuButtons>("Paths of the menu's buttons, shown on its first frame.")
        .field<&Menu::stateMenu>("Paths of the menu's states; StateButtons shows one of them.");
    registry.add<InfoPanel>("InfoPanel");
}
