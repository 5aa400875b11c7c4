#pragma once
// An enemy's statistics: what it pays when it dies, its six fighting characteristics, its weapon,
// how close it comes before it strikes and the element of its magic. Each enemy object owns one
// record for its whole life; every wake-up rebuilds it from the base row of its kind
// (EnemySet) and scales it to the run (UpdateEnemy), so a reused enemy fights as hard as the room
// it is placed in.

#include "combat/EnemySword.h"
#include "hero/Characteristic.h"
#include "platform/core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

class EnemyClass {
public:
    // The element of an enemy's blows; the same numbers travel as a blow's elementalType and
    // index the enemy's projectile emitters.
    enum class EnemyMagic : std::int32_t { none = 0, fire = 1, ice = 2, light = 3, dead = 4 };
    // Which boss a boss-kind enemy is (authored on its EnemyScript).
    enum class Boss : std::int32_t { None = 0, Ogre = 1, Golem = 2, Mino = 3, Ifrit = 4 };

    // Paid at death, before the hero's bonuses.
    std::int32_t gold = 0;
    std::int32_t score = 0;
    std::int32_t experiance = 0;
    // Only `value` counts for enemies, and nothing caps it at maxValue. Never null: a record of
    // an unknown kind fights with zeros rather than taking the game down.
    CharacteristicRef attack = std::make_shared<Characteristic>(0);
    CharacteristicRef helth = std::make_shared<Characteristic>(0);
    CharacteristicRef armor = std::make_shared<Characteristic>(0);
    CharacteristicRef magic = std::make_shared<Characteristic>(0);
    CharacteristicRef crit = std::make_shared<Characteristic>(0);
    CharacteristicRef accuracy = std::make_shared<Characteristic>(0);
    // Health as first built, unscaled: the full mark of the boss health bar. Never updated, so a
    // boss scaled above its base starts with the bar over full.
    std::int32_t mainHelth = 0;
    EnemySword sword;
    // The enemy stops chasing and strikes once the hero is this close, in world units.
    float distance = 0;
    bool isBoss = false;
    // An EnemyMagic value.
    std::int32_t enemyMagic = 0;
    // Elemental damage added to every blow; 0 without an element.
    std::int32_t magicValue = 0;

    // A record of kind `i` (an EnemyScript::EnemyType value) with its base values; mainHelth is
    // taken from them.
    explicit EnemyClass(int i);

    // Back to the base row of kind `i`, with a fresh gold roll; an unknown kind changes nothing.
    // Keeps the element, the boss flag and mainHelth.
    void EnemySet(int i);
    // Scales the base values to the run: the arena wave, the hero's cycle and dungeon level, the
    // room's level number and the finished quests. Then a kind that may cast draws an element
    // when its magic is strong enough.
    void UpdateEnemy();

    // The element a boss is given when its component is created; `current` for Boss::None.
    static std::int32_t BossMagic(Boss boss, std::int32_t current);

private:
    bool canSelectMagic = false;

    void IniStat(int a, int h, int ar, int m, int c, int ac);
    // The four ways UpdateEnemy scales a record; exactly one applies.
    void ScaleArena(std::int32_t wave);
    void ScaleRepeatedRun(std::int32_t gameLevel);
    void ScaleDeeperDungeon(std::int32_t gameLevel, std::int32_t dungeonLevel);
    void ScaleFirstDungeon(std::int32_t currentLevel);
    // One step of the dungeon's growth: flat gains of about k, and health multiplied by
    // 1 + k / 5 (rounded down), so the first four steps add no health.
    void PercentUp(int k);
    // Six in ten enemies stay plain; the others take one of the four elements.
    void SelectMagic();
};

template <>
struct engine::EnumNames<EnemyClass::EnemyMagic> {
    static constexpr std::array<std::string_view, 5> names = {"none", "fire", "ice", "light",
                                                              "dead"};
};

template <>
struct engine::EnumNames<EnemyClass::Boss> {
    static constexpr std::array<std::string_view, 5> names = {"None", "Ogre", "Golem", "Mino",
                                                              "Ifrit"};
};
