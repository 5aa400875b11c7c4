#pragma once
// The hero's hit points, on "player". The maximum is the hero record's helth value.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace engine {
class ParticleEffect;
}

class PlayerManager;

class PlayerHelth : public engine::Component {
public:
    // True while the hero is protected after a resurrection.
    bool isResurection = false;
    engine::Ref<PlayerManager> playerManager;
    // The hero's current hit points.
    std::int32_t currentHelth = 0;
    // The hit effect chosen last.
    engine::Ref<engine::ParticleEffect> pS;
};
