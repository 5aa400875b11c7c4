/*
 * Runs a chest from the kick to its reward. The message "Open" starts a timed routine for the lid,
 * while the reward is decided separately when CheckBonus() is called: draws against the hero's
 * luck and level end in coins, a bat or an offer. The `open` flag ties the parts together,
 * refusing further kicks and muting the trigger messages until a closing step clears it. The chest
 * type decides which event closes it and whether the opening routine goes on to close and hide it.
 */
#include "dungeon/Chest.h"

#include "combat/Int32.h"
#include "dungeon/EnemyEvent.h"
#include "dungeon/GamePlayManager.h"
#include "hero/CharactersClass.h"
#include "hero/HeroInformation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "services/AdsManager.h"
#include "shell/AudioManager.h"
#include "shell/GameController.h"

#include <algorithm>

namespace {

using Type = Chest::ChestType;

// The chest object's children: the three models in type order, and the heap of coins.
constexpr std::size_t kModels = 3;
constexpr std::size_t kGoldPlaneChild = 6;
// Item sounds: the lid, the bat, the coins; the win tune of a bonus.
constexpr int kLidSound = 0;
constexpr int kBatSound = 1;
constexpr int kCoinSound = 2;
constexpr int kBonusTune = 1;
// The richest room: its chests pay five times the gold.
constexpr std::int32_t kTreasureRoom = 9;
// In a game level's first dungeon level a wooden chest's odds are fixed, whatever the hero's luck.
constexpr std::int32_t kFirstLevelBonus = 25;
constexpr std::int32_t kFirstLevelArtifact = 40;

// The hero's luck and level, raised for the richer chests.
std::int32_t fortune(Type type, const CharactersClass& hero) {
    // With luck 7 and level 3 the base is 10, so a wooden chest gets 10, a steampunk chest 15 and
    // a skull chest 20.
    const std::int32_t base = int32::add(hero.lucky->value, hero.playerLevel);
    switch (type) {
    case Type::ChestSteampunk:
        return int32::add(base, 5);
    case Type::ChestSkull:
        return int32::add(base, 10);
    case Type::ChestWood:
        break;
    }
    return base;
}

std::int32_t goldFactor(Type type) {
    switch (type) {
    case Type::ChestSteampunk:
        return 5;
    case Type::ChestSkull:
        return 10;
    case Type::ChestWood:
        break;
    }
    return 1;
}

// Null when no hero is registered; both reward steps test for that before reading his values.
const CharactersClass* hero() {
    return HeroInformation::player.get();
}

} // namespace

Chest::Chest() {
    // Bound to Kicked() and not to Open(), so that the test of `open` comes before a new routine
    // is started.
    onMessage("Open", &Chest::Kicked);
    onMessage("CheckBonus", &Chest::CheckBonus);
    onMessage("Damage", &Chest::Damage);
}

std::int32_t Chest::BonusBelow(ChestType type, const CharactersClass& hero) {
    std::int32_t b = fortune(type, hero);
    if (type == ChestType::ChestWood && hero.dungeonLevel == 0) b = kFirstLevelBonus;
    // Only draws strictly below the result win a bonus, so the cap of 25 limits the chance to 24
    // in 100. A skull chest with luck plus level of 18 reaches 28 and is cut to 25.
    return std::min(b, kFirstLevelBonus);
}

std::int32_t Chest::ArtifactBelow(ChestType type, const CharactersClass& hero) {
    std::int32_t e = fortune(type, hero);
    if (type == ChestType::ChestWood && hero.dungeonLevel == 0) e = kFirstLevelArtifact;
    // Works like BonusBelow() with a higher cap: at 40, at most 39 of 100 bonuses are artifacts.
    return std::min(e, kFirstLevelArtifact);
}

std::int32_t Chest::OfferedGold(const CharactersClass& hero, std::int32_t draw) {
    const std::int32_t miner = hero.miner->value;
    std::int32_t amount = 300;
    // A miner value of 0 leaves the flat 300, whatever the luck and level. With miner 4, level 3
    // and luck 7 the amount is 300 + 10 * 14 = 440 before the draw is added.
    if (miner != 0)
        amount = int32::add(300, int32::mul(10, int32::add(int32::add(miner, hero.playerLevel),
                                                           hero.lucky->value)));
    return int32::add(amount, draw);
}

std::int32_t Chest::PaidGold(ChestType type, const CharactersClass& hero, std::int32_t draw,
                             std::int32_t roomIndex) {
    // The factors apply to the whole sum, the level part included. Miner 4, draw 12 and hero level
    // 3 give 19; game level 1 and dungeon level 2 add 4, making 23. A skull chest pays 230 of it,
    // or 1150 in the treasure room.
    std::int32_t v = int32::add(int32::add(hero.miner->value, draw), hero.playerLevel);
    v = int32::add(v, int32::mul(int32::mul(2, hero.gameLevel), hero.dungeonLevel));
    v = int32::mul(v, goldFactor(type));
    if (roomIndex == kTreasureRoom) v = int32::mul(v, 5);
    return v;
}

bool Chest::ReleasesBat(const CharactersClass& hero, std::int32_t draw) {
    // With luck 7 the draws 68 to 100 release the bat, 33 in 100; from luck 40 on no draw up to
    // 100 does.
    return int32::add(hero.lucky->value, 60) < draw;
}

void Chest::start() {
    if (engine::GameObject* gm = world().find("GameManager")) {
        audioManager = gm->getComponent<AudioManager>();
        heroInformation = gm->getComponent<HeroInformation>();
        gameController = gm->getComponent<GameController>();
    }
    if (engine::ParticleEffect* glow = spark.get()) glow->stop();
    engine::GameObject& self = gameObject();
    // All the models are hidden first, so that only the one picked by `chestType` is switched on
    // below.
    for (std::size_t i = 0; i < kModels && i < self.childCount(); ++i)
        self.child(i)->setActive(false);
    chest = self.child(static_cast<std::size_t>(chestType));
    goldPlane = self.child(kGoldPlaneChild);
    if (engine::GameObject* coins = goldPlane.get()) coins->setActive(false);
    // A dropped chest waits hidden until an enemy drops it.
    if (!wooden()) self.setActive(false);
    // Setup goes on after a dropped chest has hidden itself, so its model and animator are ready
    // when it is switched on again.
    if (engine::GameObject* model = chest.get()) {
        model->setActive(true);
        animator = model->getComponent<engine::Animator>();
    }
    if (engine::GameObject* b = bat.get()) b->setActive(false);
    // Passing true gets past the `firstLevel` test, so a chest of any type starts closed.
    CloseChests(true);
}

void Chest::onEnable() {
    // The type picks the event here and again in onDisable(). Changing `chestType` while the chest
    // is enabled would leave the first subscription in place.
    if (wooden()) {
        EnemyEvent::CloseChestes.subscribe(this, &Chest::CloseChests);
        return;
    }
    EnemyEvent::DisableEvent.subscribe(this, &Chest::Reload);
    if (engine::ParticleEffect* glow = spark.get()) glow->play();
}

void Chest::onDisable() {
    // A chest that vanishes under the hero's feet (hidden with its room, or after opening) tells
    // him so: otherwise his next attack would kick at a chest that is no longer there.
    if (engine::GameObject* hero = heroAtHand_.get()) TellHero(*hero, false);
    if (wooden())
        EnemyEvent::CloseChestes.unsubscribe(this, &Chest::CloseChests);
    else
        EnemyEvent::DisableEvent.unsubscribe(this, &Chest::Reload);
}

void Chest::onTriggerEnter(engine::Collider& other) {
    SendToHero(other, true);
}

void Chest::onTriggerExit(engine::Collider& other) {
    SendToHero(other, false);
}

void Chest::SendToHero(engine::Collider& other, bool entering) {
    if (open) return;
    engine::GameObject& hero = other.gameObject();
    // The hero is recognised by object name; other colliders crossing the volume send nothing.
    if (hero.name() != "player") return;
    TellHero(hero, entering);
}

void Chest::TellHero(engine::GameObject& hero, bool entering) {
    // Remembered so that onDisable() can still send the leaving message; leaving clears it, so
    // that message is not repeated then.
    heroAtHand_ = entering ? &hero : nullptr;
    hero.sendMessage("Chest", entering);
    hero.sendMessage("ChestObject", &gameObject());
    if (entering) hero.sendMessage("CheckChest", chestType);
}

void Chest::Kicked() {
    // One opening at a time: a second kick landing while the lid is still up pays nothing more.
    if (open) return;
    startRoutine(Open());
}

engine::Routine Chest::Open() {
    // Set before the first wait, so that kicks during the waits are refused by Kicked().
    open = true;
    ItemSound(kLidSound);
    Play("open");
    co_await engine::WaitSeconds{kOpenSeconds};
    // A wooden chest stays open until the room's chests are closed.
    if (wooden()) co_return;
    co_await engine::WaitSeconds{kDroppedOpenSeconds};
    Play("close");
    open = false;
    StopGoldParticle();
    Play("Shake");
    if (engine::ParticleEffect* puff = smoke.get()) puff->play();
    // Leaves time for the shake and the smoke to show before the object is switched off.
    co_await engine::WaitSeconds{kVanishSeconds};
    if (engine::ParticleEffect* glow = spark.get()) glow->stop();
    gameObject().setActive(false);
}

void Chest::CheckBonus() {
    const CharactersClass* h = hero();
    if (!h) return;
    const std::int32_t a = engine::Random::rangeInclusive(1, 100);
    // With a threshold of 20, draws 1 to 19 go on to a bonus and 20 to 100 lead to gold or a bat.
    if (a >= BonusBelow(chestType, *h)) {
        startRoutine(GoldRoutine());
        return;
    }
    if (AudioManager* audio = audioManager.get()) audio->WinAudio(kBonusTune);
    // A fresh draw, independent of the first: with both thresholds at 20 an artifact comes up in
    // 19% of 19% of openings, about 3.6%.
    const std::int32_t c = engine::Random::rangeInclusive(1, 100);
    if (c < ArtifactBelow(chestType, *h)) {
        Offer(true, 1);
        return;
    }
    // The miner value widens the range: at 0 the draw is 0 to 9, so the offer is 300 to 309 gold.
    const std::int32_t draw = engine::Random::rangeInclusive(0, int32::add(h->miner->value, 9));
    Offer(false, OfferedGold(*h, draw));
}

engine::Routine Chest::GoldRoutine() {
    co_await engine::WaitSeconds{kGoldSeconds};
    // Looked up again after the wait, since the hero found by CheckBonus() may be gone by now.
    const CharactersClass* h = hero();
    if (!h) co_return;
    // A dropped chest passes 0, which cannot exceed luck plus 60 unless luck is below -60, so it
    // goes on to pay gold.
    const std::int32_t a = wooden() ? engine::Random::rangeInclusive(1, 100) : 0;
    if (ReleasesBat(*h, a)) {
        ItemSound(kBatSound);
        if (engine::GameObject* b = bat.get()) b->setActive(true);
        // The bat replaces the gold: neither the coins nor the payment below is reached.
        co_return;
    }
    if (engine::GameObject* coins = goldPlane.get()) coins->setActive(true);
    if (engine::ParticleEffect* burst = goldParticle.get()) burst->play();
    // Runs alongside this routine, so the gold is credited at once and not after the coins have
    // gone.
    startRoutine(StopParticle());
    ItemSound(kCoinSound);
    const std::int32_t v = PaidGold(chestType, *h, engine::Random::rangeInclusive(10, 15),
                                    GamePlayManager::level.index);
    if (HeroInformation* hub = heroInformation.get()) hub->UpdateStat(v, 0);
}

engine::Routine Chest::StopParticle() {
    co_await engine::WaitSeconds{kCoinsSeconds};
    StopGoldParticle();
    if (engine::GameObject* coins = goldPlane.get()) coins->setActive(false);
}

void Chest::CloseChests(bool b) {
    // False closes only chests marked `firstLevel`; the others stay open until true is passed.
    if (!b && !firstLevel) return;
    Play("close");
    open = false;
    StopGoldParticle();
}

void Chest::Reload() {
    Play("close");
    open = false;
    StopGoldParticle();
    gameObject().setActive(false);
}

void Chest::Damage() {}

void Chest::Play(std::string_view state) {
    if (engine::Animator* a = animator.get()) a->play(state);
}

void Chest::ItemSound(int i) {
    if (AudioManager* audio = audioManager.get()) audio->ItemAudio(i);
}

void Chest::StopGoldParticle() {
    if (engine::ParticleEffect* burst = goldParticle.get()) burst->stop();
}

void Chest::Offer(bool artifact, std::int32_t amount) {
    GameController* controller = gameController.get();
    AdsManager* offers = controller ? controller->ads.get() : nullptr;
    // Without a controller or its ads manager no offer is shown, and no gold is paid in its place.
    if (!offers) return;
    offers->AdInfo(artifact ? AdsManager::Earned::artifacte : AdsManager::Earned::gold, amount);
}
