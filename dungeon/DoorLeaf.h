#pragma once
// The leaf of a door model, swung on its hinge by the model's animation: it turns open through
// the "open" state, stands open in "opened", turns shut through "close" and stands shut
// otherwise. The leaves are turned about their own origin (the hinge) and about y only.
// On the door model, beside its Animator.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

class DoorLeaf : public engine::Component {
public:
    // Authored: the objects that turn (the visible leaf and the collider that blocks the way).
    std::vector<engine::Ref<engine::GameObject>> leaves;
    // Degrees the open leaf stands turned about y from the shut one.
    float openAngle = -100;

    void onCreate() override;
    void lateUpdate() override;

    // How far open the leaf stands for a state and its normalized time: 0 shut, 1 open.
    static float openShare(const std::string& state, float normalizedTime);

private:
    engine::Ref<engine::Animator> animator_;
    float angle_ = 0;
};
