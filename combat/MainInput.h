#pragma once
// The hero's input on "player": the on-screen stick (or the touch-pad layer's axes) turns him,
// the attack button swings the sword, and a held attack at a closed chest kicks it. This holds
// what the settings panel and the chests reach: the turning speed and the chest at hand.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class CharacterBody;
class OnScreenJoystick;
} // namespace engine

class MainInput : public engine::Component {
public:
    // The attack button is held this frame.
    bool attack = false;
    // The hero stands at a closed chest.
    bool isChest = false;
    // Authored: read the axes of the touch-pad input layer instead of the on-screen stick.
    bool crossInput = false;
    // The last horizontal and vertical stick values.
    float h = 0;
    float v = 0;
    // The chest the hero stands at.
    engine::Ref<engine::GameObject> chestObject;
    // The hero's body, whose transform is turned.
    engine::Ref<engine::CharacterBody> characterController;
    // Authored: the on-screen stick.
    engine::Ref<engine::OnScreenJoystick> joystick;
    // Authored, and set from the hero's settings: the largest turn per physics step, in radians.
    float speedRotation = 0;
    // The chest at hand is a wooden one.
    bool isWoodChest = false;

    void onCreate() override;
};
