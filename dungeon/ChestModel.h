#pragma once
// One of a chest's three models (wooden, steampunk, skull). Its animation controller's events
// call operations on the model; the reward moment of the "open" animation is passed on to the
// chest that owns the model. The lid follows the animation: up while "open" plays, down otherwise;
// the whole model wobbles while "Shake" plays, just before a dropped chest vanishes.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
}

class ChestModel : public engine::Component {
public:
    // Authored: the lid, hinged at the back; it turns about its own x axis.
    engine::Ref<engine::GameObject> lid;
    // Authored: the lid's angle when open, in degrees (negative lifts the front).
    float openAngle = -100;
    // Authored: how fast the lid swings, in degrees per second of game time.
    float swingSpeed = 400;
    // Authored: how far the model turns either way while it shakes, in degrees.
    float shakeAngle = 8;

    ChestModel();
    void onCreate() override;
    void update() override;

    // The reward moment of the opening: the owning chest decides what it gives.
    void CheckBonus();

private:
    engine::Ref<engine::Animator> animator_;
    engine::Quat rest_;
    float angle_ = 0;
    float shaking_ = 0;

    void swingLid(const engine::Animator& a, float dt);
    void shake(const engine::Animator& a, float dt);
};
