/*
 * Brings the hero back in one of two ways, each started by a message. Resurection revives him
 * where he stands and shields him for a time, while NoResurection resets the room, score and
 * position; both finish their work on his health in refillHealth. The shield is the isResurection
 * flag on his health component. protecting_ records that this component raised it, so protection()
 * and onDisable know when it is theirs to lower.
 */
#include "shell/PlayerResurection.h"

#include "combat/PlayerFXmanager.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerBar.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleEffect.h"
#include "shell/AudioManager.h"

PlayerResurection::PlayerResurection() {
    onMessage("Resurection", &PlayerResurection::Resurection);
    onMessage("NoResurection", &PlayerResurection::NoResurection);
}

void PlayerResurection::onCreate() {
    playerManager = gameObject().getComponent<PlayerManager>();
}

// Outside a protection period this returns at once and leaves isResurection as it found it.
void PlayerResurection::onDisable() {
    // The timer that ends the protection goes with this component; the hero must not keep it.
    if (!protecting_) return;
    protecting_ = false;
    if (PlayerManager* manager = playerManager.get())
        if (PlayerHelth* health = manager->playerHelth.get()) health->isResurection = false;
}

// Without a manager nothing happens at all, and HeroInformation::alive stays as it was, because
// refillHealth is not reached. The effect, sound, shield and animation are each optional.
void PlayerResurection::Resurection() {
    PlayerManager* manager = playerManager.get();
    if (!manager) return;
    if (PlayerFXmanager* fx = manager->fXmanager.get())
        if (static_cast<std::size_t>(kResurrectionEffect) < fx->common.size())
            if (engine::ParticleEffect* effect = fx->common[kResurrectionEffect].get())
                effect->play();
    if (AudioManager* sounds = manager->audioManager.get())
        sounds->PlayerCommonAudio(kResurrectionSound);
    if (PlayerHelth* health = manager->playerHelth.get()) health->isResurection = true;
    if (engine::Animator* animator = manager->animator.get()) animator->play("up");
    refillHealth();
    // A second resurrection within the two seconds protects for its own two seconds.
    stopRoutine(protection_);
    protecting_ = true;
    protection_ = startRoutine(protection());
}

// Revived at 0 s and again at 1.5 s, the hero is shielded until 3.5 s: the first timer, due at 2
// s, has been stopped. The manager is looked up after the wait because it may have gone in the
// meantime.
engine::Routine PlayerResurection::protection() {
    co_await engine::WaitSeconds{kProtectionSeconds};
    protecting_ = false;
    if (PlayerManager* manager = playerManager.get())
        if (PlayerHelth* health = manager->playerHelth.get()) health->isResurection = false;
}

// Unlike Resurection, this carries on without a manager: the room, score and position are still
// reset.
void PlayerResurection::NoResurection() {
    EnemyEvent::EnemyEventSystem(kEnemiesLeave);
    EnemyEvent::DoorClose();
    EnemyEvent::ChestClose(true);
    if (PlayerClass* hero = HeroInformation::player.get()) hero->score = 0;
    PlayerManager* manager = playerManager.get();
    if (manager)
        if (engine::Animator* animator = manager->animator.get()) animator->play("in");
    // The hero also loses his rotation here, while the camera rig is only moved and keeps its own.
    transform().setPositionAndRotation(kEntrance, engine::Quat::identity());
    if (engine::GameObject* rig = cameras.get()) rig->transform().setPosition(kEntrance);
    refillHealth();
    HeroInformation::UpdateInformation();
    GamePlayManager::Ini();
}

void PlayerResurection::refillHealth() {
    PlayerManager* manager = playerManager.get();
    const PlayerClass* hero = HeroInformation::player.get();
    if (manager && hero)
        if (PlayerHelth* health = manager->playerHelth.get())
            health->currentHelth = hero->helth->value;
    // Set even when the manager or the hero's record is absent and no health could be restored.
    HeroInformation::alive = true;
    if (manager) startRoutine(PlayerBar::UpdateValue(1.0f, manager->sliderHelth));
}
