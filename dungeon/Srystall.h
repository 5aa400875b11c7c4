#pragma once
// A crystal of the crystal pool. At each room layout it shows with a chance that grows with the
// hero's luck (at most 25 in 101); touching it gives the hero one crystal.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>

class InstObject;

class Srystall : public engine::Component {
public:
    // Found on the first frame: the pool holding this crystal.
    engine::Ref<engine::GameObject> thisParent;
    engine::Ref<InstObject> parentScript;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Draws whether the crystal shows in the room just laid out.
    void SetObject();

    // The draw from 0 to 100 below which a hero of luck `lucky` sees a crystal.
    static std::int32_t Chance(std::int32_t lucky);
};
