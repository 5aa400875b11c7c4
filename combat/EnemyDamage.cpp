/*
 * Takes the blows sent to an enemy, lowers its health and, once that runs out, carries it through
 * death, reward and replacement. A "Damage" message passes through Damage to Hit, which plays the
 * effects and starts the Death routine on a fatal blow. Death pays, waits, switches the object off
 * and only then counts the kill; the outcome decides on teleporters, the end of a wave and a new
 * enemy. The level and the kill counters are static in GamePlayManager, so all enemies share them.
 */
#include "combat/EnemyDamage.h"

#include "combat/BlowRolls.h"
#include "combat/EnemyClass.h"
#include "combat/EnemyManager.h"
#include "combat/EnemyScript.h"
#include "combat/Int32.h"
#include "combat/PlayerManager.h"
#include "dungeon/GamePlayManager.h"
#include "dungeon/RandomEnemy.h"
#include "hero/CharactersClass.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerBar.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/storage/StoredSettings.h"
#include "shell/AudioManager.h"

namespace {

using Kind = EnemyScript::EnemyType;
using LevelType = Level::LevelType;

// Of the group's general effects.
constexpr int kGoldBurst = 0;
constexpr int kSkullBurst = 1;
constexpr int kBoneBurst = 2;
// Of the hero's common effects.
constexpr int kBossSlainEffect = 2;
constexpr int kDemonSlainEffect = 3;
// Of the victory tunes.
constexpr int kBossTune = 1;
constexpr int kDemonTune = 2;
// The demon's explosion; a boss's is its sibling position less kFirstBossPosition.
constexpr int kDemonExplosion = 3;
constexpr std::int32_t kFirstBossPosition = 6;
// Of the group's chests: what a monster or lich drops, what a boss drops.
constexpr int kMonsterChest = 0;
constexpr int kBossChest = 1;
// The dungeon manager's teleporters: won boss room, slain demon.
constexpr int kBossTeleporter = 0;
constexpr int kDemonTeleporter = 1;
// Beyond this many finished quests a boss room is cleared by kills, not by the boss.
constexpr std::int32_t kBossClearsRoomQuests = 4;

// Element numbers and computed positions come in unchecked, so both ends are tested here, the
// negative side before the cast to unsigned. Callers must expect null.
engine::ParticleEffect* entry(const EnemyManager::Bank& bank, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= bank.size()) return nullptr;
    return bank[static_cast<std::size_t>(i)].get();
}

std::int32_t questCount() {
    return engine::StoredSettings::current().getInt("QUEST_COUNT", 0);
}

} // namespace

namespace drop {

Payment rollPayment(const EnemyClass& enemy, const CharactersClass& hero) {
    Payment pay;
    const std::int32_t luck = hero.lucky->value;
    // The chance in percent is twice luck plus 25: luck 0 gives 50, luck 10 gives 70, and from
    // luck 25 on gold drops every time.
    pay.dropped = engine::Random::rangeInclusive(1, 100) <= int32::mul(2, int32::add(luck, 25));
    if (pay.dropped) {
        const std::int32_t base = int32::add(enemy.gold, hero.playerLevel);
        // With 2 gold, hero level 3, miner 50 and luck 4, the base is 5, the bonus 250 / 100 = 2,
        // and the payment 5 + 2 + 4 = 11.
        pay.gold = int32::add(int32::add(base, int32::mul(hero.miner->value, base) / 100), luck);
    }
    // Paid whether or not gold dropped. Multiplying before dividing keeps small percentages: score
    // 90 with medal 15 gives 90 + 13 = 103.
    pay.score = int32::add(enemy.score, int32::mul(enemy.score, hero.medal->value) / 100);
    return pay;
}

// Changes the shared counters and the level's swept flag, so it must run exactly once per kill.
KillOutcome countKill(std::int32_t quests) {
    KillOutcome outcome;
    Level& level = GamePlayManager::level;
    switch (level.levelType) {
    case LevelType::commonLevel:
        GamePlayManager::leftEnemiesForDoor -= 1;
        if (GamePlayManager::leftEnemiesForDoor <= 0) level.isSweep = true;
        break;
    case LevelType::bossLevel:
        // Complements the test in Death: with 4 finished quests the boss's own death opens the
        // teleporter there, with 5 the kill count does it here.
        if (quests > kBossClearsRoomQuests) {
            GamePlayManager::leftEnemiesForDoor -= 1;
            if (GamePlayManager::leftEnemiesForDoor <= 0) {
                outcome.teleport = kBossTeleporter;
                level.isSweep = true;
            }
        }
        break;
    case LevelType::demonLevel:
        // The demon's death sets isSweep before it gets here, so neither the demon nor an enemy
        // counted after it is replaced.
        outcome.replace = !level.isSweep;
        break;
    case LevelType::arena:
        // Despite its name this counts upwards, one for each arena kill.
        GamePlayManager::leftEnemiesArena += 1;
        // Only the kill that completes the wave ends it: kills of enemies left over once the
        // panel is up do not show it again.
        outcome.waveEnded = GamePlayManager::leftEnemiesArena == GamePlayManager::enemysOfWave;
        // In a wave of 10, the tenth kill ends the wave and asks for no replacement, because 10 <
        // 10 fails.
        outcome.replace = GamePlayManager::leftEnemiesArena < GamePlayManager::enemysOfWave &&
                          GamePlayManager::checkAreneEnemys < GamePlayManager::enemysOfWave;
        break;
    }
    return outcome;
}

} // namespace drop

EnemyDamage::EnemyDamage() {
    onMessage("Damage", &EnemyDamage::Damage);
}

void EnemyDamage::onCreate() {
    enemyScript = gameObject().getComponent<EnemyScript>();
    if (engine::GameObject* gm = world().find("GameManager")) {
        gameManager = gm;
        gamePlayManager = gm->getComponent<GamePlayManager>();
    }
}

void EnemyDamage::start() {
    // Read once, so the order of enemies under their parent in the scene is significant for
    // bosses.
    number = gameObject().siblingIndex();
}

void EnemyDamage::Damage(::Damage d) {
    EnemyScript* script = enemyScript.get();
    // Hit and its helpers use the script and record without testing them and rely on this check.
    // It also drops blows on a dying enemy, so death starts only once.
    if (!script || !script->alive || !script->enemy) return;
    script->hit = true;
    Hit(d);
}

engine::ParticleEffect* EnemyDamage::HitEffect(const ::Damage& d) {
    const EnemyManager* banks = enemyScript->enemyManager.get();
    if (!banks) return nullptr;
    // Skills take precedence over elements, and their numbers start at 1: skill 1 plays spellHit
    // entry 0.
    if (d.spellID >= 1) return entry(banks->spellHit, d.spellID - 1);
    if (d.damageElemental <= 0) return entry(banks->hitParticle, 0);
    // Choosing the effect also plays the elemental sound, so call this once per blow.
    if (AudioManager* audio = enemyScript->audioManager.get())
        audio->SwordMagicDamage(d.elementalType);
    return entry(banks->magicHit, d.elementalType);
}

void EnemyDamage::Hit(const ::Damage& d) {
    EnemyScript& script = *enemyScript;
    EnemyClass& enemy = *script.enemy;
    const std::int32_t total = blow::enemyLoss(d, enemy.armor->value);

    if (engine::Animator* animator = gameObject().getComponent<engine::Animator>()) {
        // A skill knocks back any kind, while an ordinary blow makes only skeletons and archers
        // flinch.
        if (d.isSpell)
            animator->setBool("knock", true);
        else if (script.enemyType == Kind::skelet || script.enemyType == Kind::archer)
            animator->setBool("hit", true);
    }
    // When the blow has no effect of its own, the one remembered from an earlier blow is played.
    // The effects belong to the group's banks, so they are moved to this enemy before playing.
    if (engine::ParticleEffect* effect = HitEffect(d)) pS = effect;
    if (engine::ParticleEffect* effect = pS.get()) {
        effect->transform().setPosition(transform().position() + engine::Vec3{0, 1.5f, 0});
        effect->play();
    }
    if (AudioManager* audio = script.audioManager.get()) audio->EnemyDamage();

    enemy.helth->value = int32::add(enemy.helth->value, -total);

    // The bars' easing runs on the dungeon manager: the enemy may be switched off before it ends.
    GamePlayManager* dungeon = gamePlayManager.get();
    const LevelType type = GamePlayManager::level.levelType;
    const bool showsBar = (type == LevelType::bossLevel && script.enemyType == Kind::boss) ||
                          (type == LevelType::demonLevel && script.enemyType == Kind::demon);
    // The fraction is of unscaled health: 375 left of 500 shows 0.75. The casts avoid integer
    // division, and the zero test guards the divisor.
    if (showsBar && dungeon && enemy.mainHelth != 0)
        dungeon->startRoutine(GamePlayManager::UpdateValue(static_cast<float>(enemy.helth->value) /
                                                           static_cast<float>(enemy.mainHelth)));

    if (enemy.helth->value > 0) return;
    // Experience is granted at the fatal blow, ahead of the gold and score that Death pays.
    if (const PlayerManager* hero = script.playerManager.get())
        if (PlayerBar* bar = hero->playerBar.get()) bar->CheckExperience(enemy.experiance);
    if (type == LevelType::arena && dungeon && GamePlayManager::enemysOfWave != 0)
        dungeon->startRoutine(GamePlayManager::UpdateValue(
            static_cast<float>(GamePlayManager::enemysOfWave - GamePlayManager::leftEnemiesArena) /
            static_cast<float>(GamePlayManager::enemysOfWave)));
    // Not alive from here on, even should the routine fail to start: later blows are ignored.
    script.alive = false;
    startRoutine(Death());
}

engine::Routine EnemyDamage::Death() {
    EnemyScript* script = enemyScript.get();
    if (!script) co_return;
    script->alive = false;
    const bool bossLevel = GamePlayManager::level.levelType == LevelType::bossLevel;
    switch (script->enemyType) {
    case Kind::skelet:
    case Kind::archer:
    case Kind::monster:
    case Kind::lich:
        // The counters of living enemies by kind drop at once, before the wait, so others see the
        // death without delay.
        if (script->enemyType == Kind::archer) GamePlayManager::archers -= 1;
        if (script->enemyType == Kind::monster) GamePlayManager::monsteres -= 1;
        if (script->enemyType == Kind::lich) GamePlayManager::lich -= 1;
        Gold();
        co_await engine::WaitSeconds{kDeathSeconds};
        SkullBoneFX();
        if (script->enemyType == Kind::monster || script->enemyType == Kind::lich)
            Chest(kMonsterChest);
        break;
    case Kind::boss: {
        GamePlayManager::boss -= 1;
        if (bossLevel) {
            // In an arena or another room a boss skips this whole block and just dies with its
            // explosion.
            if (questCount() <= kBossClearsRoomQuests) {
                GamePlayManager::level.isSweep = true;
                DemonBonus(kBossSlainEffect);
                if (GamePlayManager* dungeon = gamePlayManager.get())
                    dungeon->ActivateTeleport(kBossTeleporter);
            }
            script->RunWinAudio(kBossTune);
            if (GamePlayManager* dungeon = gamePlayManager.get()) dungeon->SetBossSlider(false, 0);
        }
        DeathAnimation();
        // Siblings 6, 7 and 8 give explosions 0, 1 and 2. A lower position gives a negative index,
        // for which no explosion plays.
        const int explosion = number - kFirstBossPosition;
        co_await engine::WaitSeconds{kBossDeathSeconds};
        Explode(explosion);
        Chest(kBossChest);
        break;
    }
    case Kind::demon:
        DemonBonus(kDemonSlainEffect);
        // Set before the wait, so that enemies killed while the demon is still falling are not
        // replaced.
        GamePlayManager::level.isSweep = true;
        GamePlayManager::demon -= 1;
        script->RunWinAudio(kDemonTune);
        DeathAnimation();
        if (GamePlayManager* dungeon = gamePlayManager.get())
            dungeon->ActivateTeleport(kDemonTeleporter);
        co_await engine::WaitSeconds{kBossDeathSeconds};
        Explode(kDemonExplosion);
        if (GamePlayManager* dungeon = gamePlayManager.get()) dungeon->SetBossSlider(false, 0);
        break;
    }
    // No wait follows, so the remaining steps finish in the same run of the routine even though
    // its own object is now off. Keep it that way when adding steps.
    gameObject().setActive(false);
    const drop::KillOutcome next = drop::countKill(questCount());
    if (GamePlayManager* dungeon = gamePlayManager.get()) {
        // A negative number means that the kill opens no teleporter.
        if (next.teleport >= 0) dungeon->ActivateTeleport(next.teleport);
        if (next.waveEnded) dungeon->EndOfArenaWave();
    }
    if (next.replace)
        if (RandomEnemy* place = script->randomEnemyScript.get()) place->Enable();
}

// Without a hero nothing is paid. When no gold drops, the burst and sound are skipped but the
// score is still credited.
void EnemyDamage::Gold() {
    const PlayerClass* hero = HeroInformation::player.get();
    EnemyScript& script = *enemyScript;
    if (!hero || !script.enemy) return;
    const drop::Payment pay = drop::rollPayment(*script.enemy, *hero);
    if (pay.dropped) {
        if (const EnemyManager* banks = script.enemyManager.get())
            if (engine::ParticleEffect* burst = entry(banks->generalEffects, kGoldBurst)) {
                burst->transform().setPosition(transform().position() + engine::Vec3{0, 2, 0});
                burst->play();
            }
        if (AudioManager* audio = script.audioManager.get()) audio->CommonEnemySound(0);
    }
    if (engine::GameObject* gm = gameManager.get())
        if (HeroInformation* info = gm->getComponent<HeroInformation>())
            info->UpdateStat(pay.gold, pay.score);
}

// Either effect may be missing without stopping the other.
void EnemyDamage::SkullBoneFX() {
    const EnemyManager* banks = enemyScript->enemyManager.get();
    if (!banks) return;
    const engine::Vec3 at = transform().position();
    engine::ParticleEffect* skull = entry(banks->generalEffects, kSkullBurst);
    engine::ParticleEffect* bones = entry(banks->generalEffects, kBoneBurst);
    if (skull) skull->transform().setPosition(at + engine::Vec3{0, 2, 0});
    if (bones) bones->transform().setPosition(at + engine::Vec3{0, 1.5f, 0});
    if (skull) skull->play();
    if (bones) bones->play();
}

// Used for bosses as well as the demon; the number is a position among the hero's common effects.
void EnemyDamage::DemonBonus(int i) {
    if (PlayerManager* hero = enemyScript->playerManager.get()) hero->PlayerWin(i);
}

void EnemyDamage::DeathAnimation() {
    engine::Animator* animator = gameObject().getComponent<engine::Animator>();
    if (!animator) return;
    // The fatal blow may just have raised "hit" or "knock", so the flags are cleared before the
    // death state is played.
    animator->setBool("hit", false);
    animator->setBool("knock", false);
    animator->setBool("run", false);
    animator->play("dead");
}

void EnemyDamage::Explode(int i) {
    const EnemyManager* banks = enemyScript->enemyManager.get();
    engine::ParticleEffect* blast = banks ? entry(banks->bossExpl, i) : nullptr;
    if (!blast) return;
    blast->transform().setPosition(transform().position());
    blast->play();
}

void EnemyDamage::Chest(int i) {
    // The arena pays in waves, not in chests.
    if (GamePlayManager::level.levelType == LevelType::arena) return;
    const EnemyManager* banks = enemyScript->enemyManager.get();
    if (!banks || i < 0 || static_cast<std::size_t>(i) >= banks->chestBoss.size()) return;
    engine::GameObject* chest = banks->chestBoss[static_cast<std::size_t>(i)].get();
    if (!chest) return;
    // The group's one chest object is shown and moved, not copied, so a later drop from the same
    // group moves it again.
    chest->setActive(true);
    chest->transform().setPosition(transform().position());
}
