/*
 * Burns the hero repeatedly while the trigger stays occupied. Each stay callback may start
 * FireDamage, which strikes once and then holds `isFire` for a quarter of a second, limiting the
 * fire to about four blows a second.
 */
#include "combat/Fire.h"

#include "combat/Int32.h"
#include "combat/PlayerHelth.h"
#include "combat/PlayerManager.h"
#include "dungeon/GamePlayManager.h"
#include "hero/HeroInformation.h"
#include "platform/core/World.h"
#include "shell/AudioManager.h"

void Fire::start() {
    player = world().find("player");
    if (engine::GameObject* hero = player.get())
        playerManager = hero->getComponent<PlayerManager>();
    gameManager = world().find("GameManager");
    if (engine::GameObject* gm = gameManager.get()) audioManager = gm->getComponent<AudioManager>();
}

void Fire::onTriggerStay(engine::Collider& /*other*/) {
    if (!GamePlayManager::inTeleport && !isFire) startRoutine(FireDamage());
}

engine::Routine Fire::FireDamage() {
    // Stays 0 when there is no hero record. Otherwise levels 2, 10 and 3 sum to 15 and give 60,
    // used for both the plain and the elemental damage.
    std::int32_t v = 0;
    if (const PlayerClass* hero = HeroInformation::player.get())
        v = int32::mul(
            int32::add(int32::add(hero->gameLevel, hero->playerLevel), hero->dungeonLevel), 4);
    damageStruct = Damage{};
    damageStruct.damage = v;
    damageStruct.elementalType = 1;
    damageStruct.damageElemental = v;
    const PlayerManager* manager = playerManager.get();
    if (PlayerHelth* health = manager ? manager->playerHelth.get() : nullptr)
        health->PlayerDamage(damageStruct, 0);
    if (AudioManager* audio = audioManager.get()) audio->SwordMagicDamage(0);
    // Raised before the wait, so stay callbacks arriving meanwhile start no second blow.
    isFire = true;
    co_await engine::WaitSeconds{0.25f};
    isFire = false;
}
