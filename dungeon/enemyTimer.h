#pragma once
// A watch over an object: once the hero has first touched the volume, the object is switched off
// every three minutes of game time, counting from the authored start value.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class enemyTimer : public engine::Component {
public:
    static constexpr float kPeriod = 180.0f;

    // Authored start value, in seconds; counts up while the hero has been here.
    float enemytimer = 0;
    // Authored: the object switched off.
    engine::Ref<engine::GameObject> enemyOBJ;
    // Authored; nothing reads it.
    engine::Ref<engine::GameObject> door;
    // The hero has touched the volume (never cleared).
    bool isHere = false;

    void onTriggerEnter(engine::Collider& other) override;
    void update() override;
};
