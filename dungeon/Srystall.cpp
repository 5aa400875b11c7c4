#include "dungeon/Srystall.h"

#include "combat/Int32.h"
#include "dungeon/InstObject.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/core/Random.h"
#include "shell/AudioManager.h"

namespace {
// The hero's sound of a crystal picked up.
constexpr int kPickupSound = 6;
constexpr std::int32_t kBestChance = 25;
constexpr std::int32_t kBaseChance = 10;
} // namespace

std::int32_t Srystall::Chance(std::int32_t lucky) {
    // Compared before adding, so no luck is so large that it wraps round to no chance at all.
    return lucky >= kBestChance - kBaseChance ? kBestChance : lucky + kBaseChance;
}

void Srystall::start() {
    thisParent = gameObject().parent();
    if (engine::GameObject* pool = thisParent.get())
        parentScript = pool->getComponent<InstObject>();
}

void Srystall::SetObject() {
    const PlayerClass* hero = HeroInformation::player.get();
    const std::int32_t lucky = hero ? hero->lucky->value : 0;
    gameObject().setActive(engine::Random::rangeInclusive(0, 100) < Chance(lucky));
}

void Srystall::onTriggerEnter(engine::Collider&) {
    // Only the hero reaches a crystal's volume; the scene's layers keep everything else out.
    if (!gameObject().activeInHierarchy()) return;
    gameObject().setActive(false);
    if (PlayerClass* hero = HeroInformation::player.get())
        hero->experiencePoint = int32::add(hero->experiencePoint, 1);
    HeroInformation::UpdateInformation();
    if (InstObject* pool = parentScript.get())
        if (AudioManager* audio = pool->audioManager.get()) audio->PlayerCommonAudio(kPickupSound);
}
