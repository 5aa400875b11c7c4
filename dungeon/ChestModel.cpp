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
}

void ChestModel::update() {
    engine::GameObject* hinge = lid.get();
    const engine::Animator* a = animator_.get();
    if (!hinge || !a) return;
    const float target = a->isName("open") ? openAngle : 0.0f;
    const float step = swingSpeed * world().time().deltaTime;
    if (std::abs(target - angle_) <= step)
        angle_ = target;
    else
        angle_ += target > angle_ ? step : -step;
    hinge->transform().setLocalEulerAngles({angle_, 0, 0});
}

void ChestModel::CheckBonus() {
    engine::GameObject* owner = gameObject().parent();
    if (Chest* chest = owner ? owner->getComponent<Chest>() : nullptr) chest->CheckBonus();
}
