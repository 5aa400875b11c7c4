#include "combat/EnemyScript.h"

#include "combat/EnemyAttack.h"
#include "combat/EnemyState.h"
#include "combat/PlayerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"

engine::Event<int> EnemyScript::WinAudioEvent;

namespace {
const engine::StaticReset enemyScriptStatics{"EnemyScript", engine::StaticScope::program,
                                             &EnemyScript::ResetStatics};
} // namespace

void EnemyScript::ResetStatics() {
    WinAudioEvent.clear();
}

void EnemyScript::onCreate() {
    enemy = std::make_shared<EnemyClass>(static_cast<int>(enemyType));
    attackDistance = enemy->distance;
    if (engine::GameObject* hero = world().find("player"))
        playerManager = hero->getComponent<PlayerManager>();
    enemyState = gameObject().getComponent<EnemyState>();
    enemyAttack = gameObject().getComponent<EnemyAttack>();
}
