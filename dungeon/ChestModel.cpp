/*
 * Poses the chest model in code from the name of the state its animator is in, moving the lid and
 * the wobble a little each frame. The reward event travels the other way, from the model up to its
 * parent.
 */
#include "dungeon/ChestModel.h"

#include "dungeon/Chest.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

ChestModel::ChestModel() {
    onMessage("CheckBonus", &ChestModel::CheckBonus);
}

void ChestModel::onCreate() {
    animator_ = gameObject().getComponent<engine::Animator>();
    // Kept as the base of the wobble, so that the turns do not add up from frame to frame.
    rest_ = transform().localRotation();
}

void ChestModel::update() {
    const engine::Animator* a = animator_.get();
    if (!a) return;
    const float dt = world().time().deltaTime;
    swingLid(*a, dt);
    shake(*a, dt);
}

void ChestModel::swingLid(const engine::Animator& a, float dt) {
    engine::GameObject* hinge = lid.get();
    if (!hinge) return;
    const float target = a.isName("open") ? openAngle : 0.0f;
    const float step = swingSpeed * dt;
    // Snaps to the target when one step would reach it, so the lid does not overshoot and jitter.
    // At 400 degrees per second, 100 degrees take a quarter of a second.
    if (std::abs(target - angle_) <= step)
        angle_ = target;
    else
        angle_ += target > angle_ ? step : -step;
    hinge->transform().setLocalEulerAngles({angle_, 0, 0});
}

void ChestModel::shake(const engine::Animator& a, float dt) {
    // Eight swings a second, so the player sees the chest about to go.
    constexpr float kSwingsPerSecond = 8;
    if (!a.isName("Shake")) {
        // Done once on leaving the state; the zeroed time also makes the next shake start from
        // rest.
        if (shaking_ != 0) transform().setLocalRotation(rest_);
        shaking_ = 0;
        return;
    }
    shaking_ += dt;
    const float turn = shakeAngle * std::sin(shaking_ * kSwingsPerSecond * 2 * engine::kPi);
    transform().setLocalRotation(rest_ * engine::Quat::euler(0, turn, 0));
}

void ChestModel::CheckBonus() {
    engine::GameObject* owner = gameObject().parent();
    if (Chest* chest = owner ? owner->getComponent<Chest>() : nullptr) chest->CheckBonus();
}
