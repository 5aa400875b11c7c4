#include "combat/EnemyAttack.h"

#include "combat/BlowRolls.h"
#include "combat/EnemyScript.h"
#include "combat/EnemyState.h"
#include "combat/Int32.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "platform/core/GameObject.h"

EnemyAttack::EnemyAttack() {
    onMessage("DamageToPlayer", &EnemyAttack::DamageToPlayer);
    onMessage("PowerDamage", &EnemyAttack::PowerDamage);
}

void EnemyAttack::onCreate() {
    enemyScript = gameObject().getComponent<EnemyScript>();
}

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
    if (!state || state->distance > script->attackDistance) return;
    const Damage packet = D();
    if (PlayerHelth* hero = Hero()) hero->PlayerDamage(packet, hit);
}

void EnemyAttack::PowerDamage(int hit) {
    const EnemyScript* script = enemyScript.get();
    if (!script || !script->enemy) return;
    D();
    const EnemyClass& enemy = *script->enemy;
    damageStruct.damage = int32::add(damageStruct.damage, enemy.attack->value);
    damageStruct.damageElemental = int32::add(damageStruct.damageElemental, enemy.magicValue);
    if (PlayerHelth* hero = Hero()) hero->PlayerDamage(damageStruct, hit);
}

PlayerHelth* EnemyAttack::Hero() const {
    const EnemyScript* script = enemyScript.get();
    const PlayerManager* manager = script ? script->playerManager.get() : nullptr;
    return manager ? manager->playerHelth.get() : nullptr;
}
