#pragma once
// An enemy's blows at the hero. Its attack animations' events call the entry points; `hit`
// picks the hero's hit effect (PlayerFXmanager).

#include "combat/Damage.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

class EnemyScript;
class PlayerHelth;

class EnemyAttack : public engine::Component {
public:
    engine::Ref<EnemyScript> enemyScript;
    // The packet rolled last.
    Damage damageStruct;

    EnemyAttack();

    void onCreate() override;

    // An attack animation's start: unless the hero is dead or an attack runs, plays state
    // `anim` when the enemy is authored to (EnemyState::isStop).
    void StartAction(std::string anim);
    // The attack animation is over.
    void StopAttack();
    // A freshly rolled packet from the enemy's record.
    Damage D();
    // A sword blow: it lands only if the hero, as last measured, is within the enemy's reach.
    void DamageToPlayer(int hit);
    // A heavy blow, at any distance: the roll plus the enemy's attack, and its magic once more.
    void PowerDamage(int hit);
    // A shot: the blow is loaded into the emitter of the enemy's magic and lands when a
    // projectile strikes.
    void Bow(int hit);
    // The enemy's skill: its flash, and the blow loaded into the skill emitter.
    void Skill(int hit);

private:
    // Of the sound banks' enemy bank.
    static constexpr int kShotSound = 2;
    // Of the group's general effects.
    static constexpr int kSkillFlash = 3;

    PlayerHelth* Hero() const;
};
