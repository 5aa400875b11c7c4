#include "combat/CombatComponents.h"

#include "combat/MainInput.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Slider.h"

void registerCombatComponents(engine::ComponentRegistry& registry) {
    // The hero's input on "player".
    registry.add<MainInput>("MainInput")
        .field<&MainInput::crossInput>(
            "Reads the touch-pad input layer's axes instead of the on-screen stick.")
        .field<&MainInput::joystick>("Path of the on-screen stick.")
        .field<&MainInput::speedRotation>(
            "Largest turn per physics step, in radians; the stored settings replace it when the "
            "game scene loads.");
    // The hero's hub on "player".
    registry.add<PlayerManager>("PlayerManager")
        .field<&PlayerManager::sliderHelth>("Path of the hero's health bar; runs 0 to 1.")
        .field<&PlayerManager::sliderExperiance>("Path of the experience bar; runs 0 to 1.");
    // The hero's hit points.
    registry.add<PlayerHelth>("PlayerHelth");
}
