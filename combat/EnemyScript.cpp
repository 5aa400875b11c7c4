#include "combat/EnemyScript.h"

#include "combat/Bow.h"
#include "combat/EnemyAttack.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyState.h"
#include "combat/PlayerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "shell/AudioManager.h"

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
    enemy->enemyMagic = EnemyClass::BossMagic(boss, enemy->enemyMagic);
    attackDistance = enemy->distance;
    if (engine::GameObject* hero = world().find("player"))
        playerManager = hero->getComponent<PlayerManager>();
    bowScript.clear();
    for (const engine::Ref<engine::ParticleEffect>& emitter : bow) {
        engine::ParticleEffect* e = emitter.get();
        bowScript.emplace_back(e ? e->gameObject().getComponent<Bow>() : nullptr);
    }
    if (engine::GameObject* group = gameObject().parent())
        enemyManager = group->getComponent<EnemyManager>();
    if (engine::GameObject* gm = world().find("GameManager"))
        audioManager = gm->getComponent<AudioManager>();
    enemyState = gameObject().getComponent<EnemyState>();
    enemyAttack = gameObject().getComponent<EnemyAttack>();
}

void EnemyScript::RunWinAudio(int i) {
    WinAudioEvent.raise(i);
}
