/*
 * Gathers once what an enemy's other components work with, then holds the flags they share.
 * Creation looks everything up and switches the object off; each enabling subscribes to the room's
 * channels, resets the flags and starts Delay, during which EnemyState's decision passes do
 * nothing. Attacks take turns through this class: AttackSlotFree is asked first, and BeginAttack
 * then records the attack that later askers are measured against.
 */
#include "combat/EnemyScript.h"

#include "combat/Bow.h"
#include "combat/EnemyAttack.h"
#include "combat/EnemyDamage.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyState.h"
#include "combat/PlayerManager.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/RandomEnemy.h"
#include "hero/HeroInformation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavMeshAgent.h"
#include "shell/AudioManager.h"

engine::Event<int> EnemyScript::WinAudioEvent;

namespace {
// The channel is static, so it outlives every single enemy; registering the reset lets listeners
// be dropped without an enemy at hand.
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
    target = world().find("player");
    if (engine::GameObject* hero = target.get())
        playerManager = hero->getComponent<PlayerManager>();
    bowScript.clear();
    // An empty emitter still adds an empty entry, so an index into `bow` finds its partner at the
    // same index in `bowScript`.
    for (const engine::Ref<engine::ParticleEffect>& emitter : bow) {
        engine::ParticleEffect* e = emitter.get();
        bowScript.emplace_back(e ? e->gameObject().getComponent<Bow>() : nullptr);
    }
    navMeshAgent = gameObject().getComponent<engine::NavMeshAgent>();
    // Must follow the agent lookup, because SetAgentStopped does nothing while the reference is
    // empty.
    SetAgentStopped(true);
    animator = gameObject().getComponent<engine::Animator>();
    parent = gameObject().parent();
    if (engine::GameObject* group = parent.get()) {
        enemyManager = group->getComponent<EnemyManager>();
        randomEnemyScript = group->getComponent<RandomEnemy>();
    }
    if (engine::GameObject* gm = world().find("GameManager")) {
        audioManager = gm->getComponent<AudioManager>();
        heroInformation = gm->getComponent<HeroInformation>();
    }
    enemyState = gameObject().getComponent<EnemyState>();
    enemyAttack = gameObject().getComponent<EnemyAttack>();
    enemyDamage = gameObject().getComponent<EnemyDamage>();
    // Dormant until the room places it.
    gameObject().setActive(false);
}

void EnemyScript::onEnable() {
    EnemyEvent::WaitEvent.subscribe(this, &EnemyScript::Wait);
    EnemyEvent::AttackEvent.subscribe(this, &EnemyScript::Chase);
    // `cont` has to be true here, since EnemyState::update starts a pass only then. `attackBegan`
    // is not reset, so an attack begun before a switch-off still counts towards the gap.
    delay = true;
    cont = true;
    hit = false;
    attack = false;
    wait = false;
    alive = true;
    startRoutine(Delay());
}

void EnemyScript::onDisable() {
    EnemyEvent::WaitEvent.unsubscribe(this, &EnemyScript::Wait);
    EnemyEvent::AttackEvent.unsubscribe(this, &EnemyScript::Chase);
}

void EnemyScript::Wait() {
    wait = true;
    SetAgentStopped(true);
    SetRun(false);
}

void EnemyScript::Chase() {
    // Clearing `wait` is what lets decision passes act again; the run starts at once, and the next
    // pass stops it if the hero is already in reach.
    wait = false;
    SetAgentStopped(false);
    SetRun(true);
}

void EnemyScript::RotateToPlayer() {
    const engine::GameObject* hero = target.get();
    if (!hero) return;
    direction = hero->transform().position() - transform().position();
    // Standing on the hero gives no direction to face.
    if (direction.lengthSquared() > 1e-12f)
        transform().setRotation(engine::Quat::lookRotation(direction));
}

void EnemyScript::Distance() {
    const engine::GameObject* hero = target.get();
    EnemyState* state = enemyState.get();
    if (!hero || !state) return;
    state->distance = engine::distance(hero->transform().position(), transform().position());
}

void EnemyScript::RunWinAudio(int i) {
    WinAudioEvent.raise(i);
}

// Scans the world's enemies and refuses on the first conflict. If one began at 10.0 s, a request
// at 12.9 s fails; at 13.0 s it passes, provided no other enemy still has `attack` set. The
// starting value of `attackBegan` lies so far back that a first attack is not held up by it.
bool EnemyScript::AttackSlotFree() const {
    const double now = world().time().time;
    // The gap counts this enemy's own last attack too: one skeleton left alone with the hero
    // would otherwise swing back to back, a blow every 1.9 s.
    for (const EnemyScript* other : world().findComponents<EnemyScript>()) {
        // Skipping the dying frees the turn at once when an attacker is killed, even with its
        // `attack` flag still set.
        if (!other->alive) continue;
        if (other != this && other->attack) return false;
        if (now - other->attackBegan < kAttackGap) return false;
    }
    return true;
}

void EnemyScript::BeginAttack() {
    // The flag stays up until a decision pass finds the animator in idle, so an attack longer than
    // the gap keeps blocking the others.
    attack = true;
    attackBegan = world().time().time;
}

engine::Routine EnemyScript::Delay() {
    if (engine::Animator* a = animator.get()) a->setBool("hit", false);
    Distance();
    RotateToPlayer();
    enemy->EnemySet(static_cast<int>(enemyType));
    enemy->UpdateEnemy();
    // Copied again after the record has been set and updated, so that the reach used by the
    // decision pass matches this wake's statistics.
    attackDistance = enemy->distance;
    co_await engine::WaitSeconds{0.5f};
    delay = false;
}

void EnemyScript::SetAgentStopped(bool stopped) {
    if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->setStopped(stopped);
}

void EnemyScript::SetRun(bool run) {
    if (engine::Animator* a = animator.get()) a->setBool("run", run);
}
