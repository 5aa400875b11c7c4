#pragma once
// The shield effect around the hero. While the shield is up the effect keeps to his position;
// the game's pause freezes it and the resume plays the rest of its 10 seconds. When the effect
// comes to rest by itself the shield is down.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace engine {
class ParticleEffect;
class GameObject;
} // namespace engine

class ShieldFollowPlayer : public engine::Component {
public:
    // The whole length of the shield effect, which the resume counts with.
    static constexpr std::int32_t kEffectSeconds = 10;

    // "player", whose position the shield keeps to.
    engine::Ref<engine::GameObject> player;
    // Shared so that StopPlay reaches it.
    static engine::Ref<engine::ParticleEffect> particleSystem;
    // Whole seconds of the effect played when the game paused.
    std::int32_t psTime = 0;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onParticleSystemStopped() override;

    void PauseFX();
    void ContinueFX();
    // Stops the shield effect (the hero's death).
    static void StopPlay();

    // Forgets the effect; registered with engine::StaticState.
    static void ResetStatics();
};
