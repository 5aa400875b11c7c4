#pragma once
// An enemy's projectile emitter. The enemy loads it with a rolled blow and fires; every particle
// that strikes something lands that blow on the hero. What was struck is not examined: the
// emitter's collision layers decide what its particles can reach.

#include "combat/Damage.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class ParticleEffect;
}

class PlayerHelth;

class Bow : public engine::Component {
public:
    // Its own emitter.
    engine::Ref<engine::ParticleEffect> ps;
    // The blow loaded last, and its hit-effect index.
    Damage damage;
    int hit = 0;
    engine::Ref<engine::GameObject> player;
    engine::Ref<PlayerHelth> playerHealth;

    void onCreate() override;
    // Loads the blow and fires.
    void DamageBow(Damage d, int h);
    void onParticleCollision(engine::GameObject& other) override;
};
