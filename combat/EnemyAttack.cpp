/*
 * Turns the events of an enemy's attack animations into blows on the hero. The constructor binds
 * the entry points to message names; the blow handlers roll a packet through D, then either hand
 * it to the hero's health at once or load it into a projectile emitter. The EnemyScript found in
 * onCreate is the hub through which record, state, banks, sounds and hero are reached, and without
 * it the handlers do nothing.
 */
#include "combat/EnemyAttack.h"

#include "combat/BlowRolls.h"
#include "combat/Bow.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyScript.h"
#include "combat/EnemyState.h"
#include "combat/Int32.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "hero/HeroInformation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEffect.h"
#include "shell/AudioManager.h"

EnemyAttack::EnemyAttack() {
    onMessage("DamageToPlayer", &EnemyAttack::DamageToPlayer);
    onMessage("PowerDamage", &EnemyAttack::PowerDamage);
    onMessage("Bow", &EnemyAttack::Bow);
    onMessage("Skill", &EnemyAttack::Skill);
    onMessage("StartAction", &EnemyAttack::StartAction);
    onMessage("StopAttack", &EnemyAttack::StopAttack);
}

void EnemyAttack::StartAction(std::string anim) {
    EnemyScript* script = enemyScript.get();
    if (!script || !HeroInformation::alive || script->attack) return;
    script->attack = true;
    const EnemyState* state = script->enemyState.get();
    if (state && state->isStop) {
        if (engine::Animator* animator = script->animator.get()) animator->play(anim);
    }
    script->attack = false;
}

void EnemyAttack::StopAttack() {
    if (EnemyScript* script = enemyScript.get()) script->attack = false;
}

void EnemyAttack::onCreate() {
    enemyScript = gameObject().getComponent<EnemyScript>();
}

// Stores the packet as well as returning it. Without a record it stores an all-zero packet, so an
// earlier blow is not left behind.
Damage EnemyAttack::D() {
    const EnemyScript* script = enemyScript.get();
    if (!script || !script->enemy) return damageStruct = Damage{};
    damageStruct = blow::rollEnemyBlow(
        *script->enemy, script->enemyType == EnemyScript::EnemyType::demon, !script->bow.empty());
    return damageStruct;
}

void EnemyAttack::DamageToPlayer(int hit) {
    const EnemyScript* script = enemyScript.get();
    if (!script) return;
    const EnemyState* state = script->enemyState.get();
    // A distance equal to the reach still lands. A miss returns before the roll, leaving
    // damageStruct as it was.
    if (!state || state->distance > script->attackDistance) return;
    const Damage packet = D();
    if (PlayerHelth* hero = Hero()) hero->PlayerDamage(packet, hit);
}

void EnemyAttack::PowerDamage(int hit) {
    const EnemyScript* script = enemyScript.get();
    if (!script || !script->enemy) return;
    // The returned copy is not needed: the roll is also in damageStruct, which is raised in place
    // below. A rolled damage of 7 with an attack of 5 reaches the hero as 12; the critical part
    // stays as rolled.
    D();
    const EnemyClass& enemy = *script->enemy;
    damageStruct.damage = int32::add(damageStruct.damage, enemy.attack->value);
    damageStruct.damageElemental = int32::add(damageStruct.damageElemental, enemy.magicValue);
    if (PlayerHelth* hero = Hero()) hero->PlayerDamage(damageStruct, hit);
}

void EnemyAttack::Bow(int hit) {
    const EnemyScript* script = enemyScript.get();
    if (!script || !script->enemy) return;
    const Damage packet = D();
    // An element without an emitter of its own (content that lists fewer) shoots nothing.
    const std::int32_t magic = script->enemy->enemyMagic;
    // The element number is the emitter's index. With three emitters listed, element 3 fails 3 < 3
    // and nothing is loaded, though the shot sound still plays.
    if (magic >= 0 && magic < static_cast<std::int32_t>(script->bowScript.size())) {
        if (::Bow* emitter = script->bowScript[static_cast<std::size_t>(magic)].get())
            emitter->DamageBow(packet, hit);
    }
    if (AudioManager* audio = script->audioManager.get()) audio->CommonEnemySound(kShotSound);
}

void EnemyAttack::Skill(int hit) {
    const EnemyScript* script = enemyScript.get();
    if (!script) return;
    if (const EnemyManager* banks = script->enemyManager.get()) {
        // A missing group or a bank shorter than four entries costs only the flash; the blow is
        // still loaded below.
        if (kSkillFlash < static_cast<int>(banks->generalEffects.size())) {
            if (engine::ParticleEffect* flash = banks->generalEffects[kSkillFlash].get()) {
                flash->transform().setPosition(transform().position() + engine::Vec3{-0.5f, 0, 0});
                flash->play();
            }
        }
    }
    const Damage packet = D();
    if (::Bow* emitter = script->skillScript.get()) emitter->DamageBow(packet, hit);
}

// Null when any link from the enemy to the hero's health is missing, so callers must test the
// result.
PlayerHelth* EnemyAttack::Hero() const {
    const EnemyScript* script = enemyScript.get();
    const PlayerManager* manager = script ? script->playerManager.get() : nullptr;
    return manager ? manager->playerHelth.get() : nullptr;
}
