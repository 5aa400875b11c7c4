#pragma once
// The hero's sword on "player". The attack animation's events time everything here: the swing
// flash (Begin), the footsteps (Steps) and the blow itself (Damage), which sweeps the space the
// swing covers and sends every strikeable thing found there its own rolled packet.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Layers.h"

#include <cstdint>
#include <vector>

class PlayerManager;

class Attack : public engine::Component {
public:
    engine::Ref<PlayerManager> playerManager;
    // Authored: reach of the sword sweep, in world units.
    float distanceAttack = 1.5f;
    // Authored: the layers the sweep strikes; the strikeable layer only.
    std::int32_t layerMask = static_cast<std::int32_t>(engine::layerBit(engine::kStrikeableLayer));

    Attack();

    void onCreate() override;

    // The swing starts: its sound and flash.
    void Begin();
    // A footstep.
    void Steps();
    // The blow. `skill` 0 sweeps in front of the hero, 1 all round him, 2 toward the world's +z
    // whatever his facing; above 0 it is a skill's blow. The element is drawn once for the
    // swing; every target found gets its own damage, accuracy and critical rolls.
    void Damage(int skill);

private:
    // Of the hero's common sound and effect banks.
    static constexpr int kSwingSound = 4;
    static constexpr int kSwingFlash = 4;

    std::vector<engine::Ref<engine::GameObject>> Targets(int skill) const;
    void PlaySlash(int slash, int skill) const;
};
