#pragma once
// The hero's input on "player": the on-screen stick (or the touch-pad layer's axes) turns him,
// the attack button swings the sword, a held attack at a closed chest kicks it, and the skill
// keys press the skill buttons. This holds
// what the settings panel and the chests reach: the turning speed and the chest at hand.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
class Button;
class CharacterBody;
class OnScreenJoystick;
} // namespace engine

class PlayerManager;

class MainInput : public engine::Component {
public:
    // The value of a wooden room chest among the chest types.
    static constexpr std::int32_t kChestWood = 0;

    engine::Ref<PlayerManager> playerManager;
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
    // Authored: the five skill buttons in the order of the input buttons "Skill1" to "Skill5".
    // A key or pad press clicks the button, so it casts exactly as a touch on it does.
    std::vector<engine::Ref<engine::Button>> skillButtons;

    MainInput();
    void onCreate() override;
    // Stick reading and turning.
    void fixedUpdate() override;
    // The attack button and the chest kick.
    void update() override;
    // Paused or resumed alike: the hero is saved and his score reported.
    void onApplicationPause(bool paused) override;

    // What a chest tells the hero as he enters or leaves its trigger volume.
    void Chest(bool chest);
    void ChestObject(engine::Ref<engine::GameObject> chest);
    void CheckChest(std::int32_t chestType);
    // The kick lands (an event of the kick animation): the chest at hand opens.
    void AttackChest();

    // `current` turned toward `target` by at most `maxRadians`, its length kept.
    static engine::Vec3 RotateTowards(engine::Vec3 current, engine::Vec3 target, float maxRadians);

private:
    engine::Animator* animator() const;
    void turn();
    void pressSkillKeys() const;
};
