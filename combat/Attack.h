#pragma once
// The hero's sword on "player". The attack animation's events time everything here: the swing
// flash (Begin), the footsteps (Steps) and the blow itself (Damage), which sweeps the space the
// swing covers and sends every strikeable thing found there its own rolled packet.

#include "combat/Damage.h"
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

    // A skill animation's effect, `number` 0 to 4 in button order: the skill's own action on
    // the game (1 a blow all round, 2 a blast ahead, 3 the shield up, 4 a heal), then its
    // effect placed on the hero and played, with its sound.
    void Skill(int number);
    // The blow all round: every strikeable thing within 3 units, ice-driven.
    void GroundDamage();
    // The forward blast: a sphere swept 10 units along the hero's facing, fire-driven.
    void Bird();

    // The hit points a heal restores, in the game's single-precision arithmetic: with
    // electricity 3 and helth 200 the factor lands just below 0.1 and the gain is 19, not 20.
    static std::int32_t HealGain(std::int32_t electricity, std::int32_t helth);

private:
    // Of the hero's common sound and effect banks.
    static constexpr int kSwingSound = 4;
    static constexpr int kSwingFlash = 4;

    std::vector<engine::Ref<engine::GameObject>> Targets(int skill) const;
    void PlaySlash(int slash, int skill) const;
    void Heal();
    void SendSkillBlows(const std::vector<engine::Ref<engine::GameObject>>& targets,
                        const ::Damage& packet) const;
};
