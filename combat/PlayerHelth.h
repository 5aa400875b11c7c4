#pragma once
// The hero's hit points, on "player". The maximum is the hero record's helth value. Every blow
// that reaches the hero (enemy swords, projectiles, standing fire) comes in through PlayerDamage.

#include "combat/Damage.h"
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

    void onCreate() override;
    // Full health, and the bar eased to full.
    void start() override;

    // A blow on the hero; `hit` picks the hit effect (see PlayerFXmanager). Nothing happens
    // while he is dead, protected, casting a skill or the game is paused; then he may dodge, his
    // shield may block, and otherwise he loses the blow's main part and 20 more.
    void PlayerDamage(Damage damage, int hit);

private:
    void SetDamage(int hit, Damage damage, std::int32_t damageMain);
    // The hit effect for `hit`: null keeps the one chosen last.
    engine::Ref<engine::ParticleEffect> HitEffect(int hit, std::int32_t elementalType) const;
    void CheckDeath();
    void Die();
};
