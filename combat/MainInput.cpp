/*
 * Turns stick, button and chest state into the hero's facing and animation. Each physics step
 * fixedUpdate stores the stick in h and v, lets turn rotate the transform and passes "speed" to
 * the animator; no code here changes his position. Each frame update samples the attack button and
 * the skill keys. Chests report through messages that set isChest, isWoodChest and chestObject,
 * which update reads to start the kick and AttackChest uses up when the kick lands.
 */
#include "combat/MainInput.h"

#include "combat/PlayerManager.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/physics/CharacterBody.h"
#include "platform/social/SocialConfig.h"
#include "platform/social/SocialService.h"
#include "platform/ui/Button.h"
#include "shell/GameController.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

// Senders reach these methods by the string alone, so a renamed message has to change here and at
// its senders together.
MainInput::MainInput() {
    onMessage("Chest", &MainInput::Chest);
    onMessage("ChestObject", &MainInput::ChestObject);
    onMessage("CheckChest", &MainInput::CheckChest);
    onMessage("AttackChest", &MainInput::AttackChest);
}

void MainInput::onCreate() {
    playerManager = gameObject().getComponent<PlayerManager>();
    characterController = gameObject().getComponent<engine::CharacterBody>();
    attack = false;
    isChest = false;
}

// May return null when neither the hub nor this object has an animator, so callers test the
// result.
engine::Animator* MainInput::animator() const {
    // The hub may be added after this component, so it is looked up where it is needed.
    if (PlayerManager* hub = playerManager.get(); hub && hub->animator) return hub->animator.get();
    return gameObject().getComponent<engine::Animator>();
}

// The early returns differ in what they leave behind. A dead hero, a playing skill, or a pushed
// stick during a pause leaves "speed" untouched, while a teleport skips the input and still writes
// 0, so he does not run on the spot while travelling.
void MainInput::fixedUpdate() {
    if (!HeroInformation::alive) return;
    float s = 0;
    if (!GamePlayManager::inTeleport) {
        // A skill owns the hero while it plays; "speed" stays as the skill left it.
        if (HeroInformation::isSkill) return;
        if (crossInput) {
            engine::Input& in = engine::Input::current();
            h = in.axis("Horizontal");
            v = in.axis("Vertical");
        } else if (engine::OnScreenJoystick* stick = joystick.get()) {
            h = stick->horizontal();
            v = stick->vertical();
        } else {
            // With no stick to read, the last direction must not linger, or he would go on turning
            // and running.
            h = v = 0;
        }
        if (h != 0 || v != 0) {
            if (GameController::pause) return;
            turn();
            s = 1;
        }
    }
    if (engine::Animator* a = animator()) a->setFloat("speed", s);
}

// The stick's horizontal value becomes world x and its vertical value world z, so the target stays
// level. Its size does not affect the turn, because RotateTowards normalizes it; a half-pushed
// stick turns him as fast as a full one.
void MainInput::turn() {
    engine::Transform& t = transform();
    engine::Vec3 facing = RotateTowards(t.forward(), {h, 0, v}, speedRotation);
    t.setRotation(engine::Quat::lookRotation(facing));
}

// Rotates within the plane of the two vectors and stops exactly on the target once it is within
// reach. Facing (0,0,1) with target (1,0,0) and a limit of 0.1, the angle is about 1.57, the axis
// is (0,1,0) and the result is about (0.1, 0, 0.995). A zero vector on either side has no
// direction, so current comes back unchanged.
engine::Vec3 MainInput::RotateTowards(engine::Vec3 current, engine::Vec3 target, float maxRadians) {
    const float length = current.length();
    if (length == 0 || target.lengthSquared() == 0) return current;
    const engine::Vec3 from = current / length;
    const engine::Vec3 to = target.normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    const float angle = std::acos(std::clamp(engine::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) return to * length;
    engine::Vec3 axis = engine::cross(from, to);
    if (axis.lengthSquared() < 1e-12f) {
        // Straight behind: any perpendicular turns toward it; prefer turning about the vertical.
        axis = engine::cross(from, engine::Vec3::up());
        // Facing straight up or down makes the cross product with up vanish as well, so right
        // serves as the second choice.
        if (axis.lengthSquared() < 1e-12f) axis = engine::cross(from, engine::Vec3::right());
        // Crossing once more brings the axis back toward the vertical: from (0,0,1) the first
        // product is (-1,0,0) and this one (0,1,0).
        axis = engine::cross(axis, from);
    }
    axis = axis.normalized();
    // Rodrigues: `from` is perpendicular to `axis`, so the turn stays in their plane.
    const engine::Vec3 turned =
        from * std::cos(maxRadians) + engine::cross(axis, from) * std::sin(maxRadians);
    // Normalizing first removes rounding drift, so repeated steps do not slowly change the length.
    return turned.normalized() * length;
}

// While he is dead or the game is paused nothing is sampled, so attack keeps its last value;
// PlayerHelth::Die clears it for that reason.
void MainInput::update() {
    if (!HeroInformation::alive || GameController::pause) return;
    attack = engine::Input::current().button("Fire1");
    engine::Animator* a = animator();
    if (a) a->setBool("attack1", attack);
    // Only a wooden chest may be kicked open while the room still holds enemies.
    if (attack && isChest && (isWoodChest || GamePlayManager::level.isSweep) && a) a->play("foot");
    pressSkillKeys();
}

// Keys and buttons pair up by position. The smaller count bounds the loop, so a short list leaves
// the later keys idle and surplus buttons have no key.
void MainInput::pressSkillKeys() const {
    static constexpr std::string_view kKeys[] = {"Skill1", "Skill2", "Skill3", "Skill4", "Skill5"};
    const engine::Input& in = engine::Input::current();
    const std::size_t count = std::min(skillButtons.size(), std::size(kKeys));
    for (std::size_t i = 0; i < count; ++i) {
        if (!in.buttonDown(kKeys[i])) continue;
        engine::Button* button = skillButtons[i].get();
        // A button the player cannot see (the HUD hidden behind the menu) cannot be pressed.
        if (button && button->isActiveAndEnabled()) button->click();
    }
}

// The save comes before the sign-in test, so a player without a social account is saved too.
void MainInput::onApplicationPause(bool /*paused*/) {
    GameController::PlayerSave();
    engine::SocialService& social = engine::SocialService::current();
    if (!social.isSignedIn() || !HeroInformation::player) return;
    // Loaded on the first call that gets this far and kept for the rest of the program, including
    // an empty result, so a failed load is not tried again.
    static const std::optional<engine::SocialConfig> config = engine::SocialConfig::load();
    if (!config || config->bestScoreLeaderboard.id.empty()) {
        engine::Log::warning("combat: no best-score leaderboard to report the hero's score to");
        return;
    }
    social.reportScore(HeroInformation::player->score, config->bestScoreLeaderboard.id,
                       [](bool) {});
}

void MainInput::Chest(bool chest) {
    isChest = chest;
}

void MainInput::ChestObject(engine::Ref<engine::GameObject> chest) {
    chestObject = chest;
}

void MainInput::CheckChest(std::int32_t chestType) {
    isWoodChest = chestType == kChestWood;
}

// Clearing isChest makes the kick count once: a further event does nothing until a chest reports
// itself again. The flag is cleared even if the chest object has gone in the meantime.
void MainInput::AttackChest() {
    if (!isChest) return;
    if (engine::GameObject* chest = chestObject.get()) chest->sendMessage("Open");
    isChest = false;
}
