#include "combat/CombatComponents.h"

#include "combat/MainInput.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/scene/ComponentRegistry.h"

void registerCombatComponents(engine::ComponentRegistry& registry) {
    // The hero's input on "player".
    registry.add<MainInput>("MainInput")
        .field<&MainInput::crossInput>(
            "Reads the touch-pad input layer's axes instead of the on-screen stick.")
        .field<&MainInput::joystick>("Path of the on-screen stick.")
        .field<&MainInput::speedRotation>(
            "Largest turn per physics step, in radians; the stored settings replace it when the "
            "game scene loads.");
}
