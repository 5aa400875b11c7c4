// The blow arithmetic in both directions, with every roll forced.

#include "combat/BlowRolls.h"

#include "combat/EnemyClass.h"
#include "combat/EnemyScript.h"
#include "hero/PlayerClass.h"
#include "items/Item.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace {

using blow::HeroBlow;

// Puts a scripted source in place; the environment restores the seeded one after each test.
std::shared_ptr<engine::ScriptedRandom> script(std::initializer_list<int> rolls) {
    auto source = std::make_shared<engine::ScriptedRandom>();
    // Rolls are handed out in the order given, so a list must follow the order in which the code
    // under test draws them.
    for (int r : rolls)
        source->push(r);
    engine::Random::setSource(source);
    // The caller gets the source back to ask how many rolls are left. Zero shows that the code
    // drew as many as the case lists.
    return source;
}

struct Hero {
    // These defaults hit on an accuracy roll of 45 or less and have no trained element. Cases name
    // only what they change, and designated initializers must keep this order of members.
    int attack = 5, accurcy = 45, lucky = 1, armor = 1;
    int fire = 0, ice = 0, electricity = 0, death = 0;
};

PlayerClass makeHero(const Hero& h) {
    PlayerClass hero("hero");
    // Writes the values directly, so the expected numbers depend on the case alone and not on what
    // a new PlayerClass starts with.
    hero.attack->value = h.attack;
    hero.accurcy->value = h.accurcy;
    hero.lucky->value = h.lucky;
    hero.armor->value = h.armor;
    hero.fire->value = h.fire;
    hero.ice->value = h.ice;
    hero.electricity->value = h.electricity;
    hero.death->value = h.death;
    return hero;
}

// Without the last two arguments the sword is a plain one, which never rolls for an element.
Item makeSword(int damageMin, int damageMax, TypeDamageMage mage = TypeDamageMage::none,
               int mageDamage = 0) {
    Item sword;
    sword.damageMin = damageMin;
    sword.damageMax = damageMax;
    sword.swordMageType = mage;
    sword.mageDamage = mageDamage;
    return sword;
}

// --- the hero's sword blow ---

struct HeroBlowCase {
    const char* name;
    Hero hero;
    int elementalPart;
    int skill;
    // The length matters as much as the numbers: a miss lists two rolls because the critical roll
    // is not drawn then.
    std::initializer_list<int> rolls; // damage, accuracy, critical (only on a hit)
    int damage, damageElemental, crit;
};

// With attack 5 a blow is the damage roll plus 8, so a roll of 4 gives 12 and a roll of 1 gives 9.
// Accuracy 45 hits on 45 and misses on 46. A miss halves both parts and rounds up: 9 becomes 5 and
// 11 becomes 6. A critical needs a roll no higher than the luck and is reported apart in crit,
// here 5 + 6 = 11, without changing damage.
TEST(HeroSwordBlow, RollsDamageAccuracyAndCritical) {
    // Sword 1..6; the critical extra is attack + damageMax.
    const HeroBlowCase cases[] = {
        {"plain hit", {}, 0, 0, {4, 45, 50}, 12, 0, 0},
        {"miss of 9 lands as 5", {}, 0, 0, {1, 46}, 5, 0, 0},
        {"miss halves the elemental part", {}, 11, 0, {1, 100}, 5, 6, 0},
        {"hit keeps the elemental part", {}, 11, 0, {1, 1, 100}, 9, 11, 0},
        {"critical at the luck value", {.lucky = 20}, 0, 0, {2, 10, 20}, 10, 0, 11},
        {"not critical above it", {.lucky = 20}, 0, 0, {2, 10, 21}, 10, 0, 0},
        {"skill roll 1 is 26, above luck 20", {.lucky = 20}, 0, 1, {2, 10, 1}, 10, 0, 0},
        {"skill roll 1 is 26, at luck 26", {.lucky = 26}, 0, 2, {2, 10, 1}, 10, 0, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rolls = script(c.rolls);
        const PlayerClass hero = makeHero(c.hero);
        // The type is 2 even when the elemental part is 0, because the blow passes the swing's
        // type on unchanged.
        const blow::SwingElement element{2, c.elementalPart, c.elementalPart ? 3 : 0};
        const Damage d = blow::rollHeroBlow(hero, makeSword(1, 6), element, c.skill);
        EXPECT_EQ(d.damage, c.damage);
        EXPECT_EQ(d.damageElemental, c.damageElemental);
        EXPECT_EQ(d.crit, c.crit);
        EXPECT_EQ(d.elementalType, 2);
        EXPECT_EQ(d.isSpell, c.skill > 0);
        EXPECT_FALSE(d.isBow);
        EXPECT_EQ(d.spellID, 0);
        // Catches a miss that skips too much or a hit that forgets its critical roll, which the
        // damage numbers alone might not show.
        EXPECT_EQ(rolls->remaining(), 0u);
    }
}

TEST(HeroSwordBlow, SkillBlowIsNeverCriticalAtLuck20) {
    const PlayerClass hero = makeHero({.lucky = 20});
    // A skill blow's lowest roll already counts as 26, so at luck 20 no roll from 1 to 100 can be
    // critical. The script is replaced on each pass because every blow uses up its three rolls.
    for (int critRoll = 1; critRoll <= 100; ++critRoll) {
        script({3, 1, critRoll});
        EXPECT_EQ(blow::rollHeroBlow(hero, makeSword(1, 6), {}, 1).crit, 0) << critRoll;
    }
}

struct SwingCase {
    const char* name;
    TypeDamageMage mage;
    Hero hero;
    // A plain sword draws nothing, and a failed chance roll draws no element, so the list has
    // none, one or two rolls.
    std::initializer_list<int> rolls; // chance, then element
    blow::SwingElement expected;
};

// The second roll picks the element by position from 0: fire is 0, electricity 2 and death 3,
// whatever element the sword itself has. The elemental part is the hero's value plus luck, so
// electricity 7 with luck 5 gives 12. The slash is the position plus one, which keeps 0 for a
// plain swing. An untrained element is not drawn again: the swing just stays plain, even with ice
// at 9.
TEST(HeroSwordBlow, SwingElement) {
    // Chance 10 + luck 5: a roll of 14 turns elemental, 15 does not.
    const SwingCase cases[] = {
        {"plain sword rolls nothing", TypeDamageMage::none, {.lucky = 5}, {}, {0, 0, 0}},
        {"roll below chance plus luck",
         TypeDamageMage::fire,
         {.lucky = 5, .electricity = 7},
         {14, 2},
         {2, 12, 3}},
        {"roll at chance plus luck",
         TypeDamageMage::fire,
         {.lucky = 5, .electricity = 7},
         {15},
         {0, 0, 0}},
        {"death is position 3", TypeDamageMage::ice, {.lucky = 5, .death = 1}, {1, 3}, {3, 6, 4}},
        {"untrained element is a plain swing",
         TypeDamageMage::fire,
         {.lucky = 5, .fire = 0, .ice = 9},
         {1, 0},
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rolls = script(c.rolls);
        const auto e = blow::rollSwingElement(makeHero(c.hero), makeSword(1, 6, c.mage, 10));
        EXPECT_EQ(e.elementalType, c.expected.elementalType);
        EXPECT_EQ(e.damageElemental, c.expected.damageElemental);
        EXPECT_EQ(e.slash, c.expected.slash);
        EXPECT_EQ(rolls->remaining(), 0u);
    }
}

TEST(EnemyLoss, SumLessArmorAndAtLeastOne) {
    // The three parts are added before armor is taken off once: 12 + 6 + 11 - 3 = 26. A loss of 5
    // against armor 4 reaches 1 by itself, while against armor 40 the lower limit holds it at 1.
    EXPECT_EQ(blow::enemyLoss({.damage = 12, .damageElemental = 6, .crit = 11}, 3), 26);
    EXPECT_EQ(blow::enemyLoss({.damage = 5}, 4), 1);
    EXPECT_EQ(blow::enemyLoss({.damage = 5}, 40), 1);
}

// --- an enemy's blow ---

// A skelet of attack 6, crit 3, accuracy 53 with a 4..9 weapon and an ice magic of 4.
EnemyClass skeletRecord() {
    EnemyClass enemy(static_cast<int>(EnemyScript::EnemyType::skelet));
    enemy.attack->value = 6;
    enemy.crit->value = 3;
    enemy.accuracy->value = 53;
    enemy.sword = {4, 9};
    // An enemy that is not a demon carries this magic into each blow. It appears as elementalType
    // 2 in the cases below.
    enemy.enemyMagic = static_cast<int>(EnemyClass::EnemyMagic::ice);
    enemy.magicValue = 4;
    return enemy;
}

struct EnemyBlowCase {
    const char* name;
    bool isDemon;
    std::initializer_list<int> rolls; // damage, accuracy, critical (on a hit), demon's element
    int damage, crit, elementalType;
};

// Unlike the hero's, an enemy's damage roll is taken as it is: 7 stays 7, and a miss rounds its
// half up to 4. Crit 3 makes a roll of 3 critical, adding 6 * 5 / 2 = 15, while 4 is not. A demon
// draws one more roll at the end, which replaces the type but not the elemental damage of 4.
TEST(EnemyBlow, RollsDamageAccuracyCriticalAndElement) {
    const EnemyClass enemy = skeletRecord();
    const EnemyBlowCase cases[] = {
        {"plain hit", false, {7, 53, 4}, 7, 0, 2},
        {"miss of 7 lands as 4", false, {7, 54}, 4, 0, 2},
        {"critical is attack * 5 / 2", false, {7, 1, 3}, 7, 15, 2},
        {"demon draws its element", true, {5, 1, 50, 3}, 5, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rolls = script(c.rolls);
        const Damage d = blow::rollEnemyBlow(enemy, c.isDemon, false);
        EXPECT_EQ(d.damage, c.damage);
        EXPECT_EQ(d.crit, c.crit);
        EXPECT_EQ(d.elementalType, c.elementalType);
        EXPECT_EQ(d.damageElemental, 4);
        EXPECT_FALSE(d.isSpell);
        EXPECT_FALSE(d.isBow);
        EXPECT_EQ(rolls->remaining(), 0u);
    }
    // The same record with the last argument true, to show that the bow flag comes from the caller
    // and not from the enemy.
    script({7, 1, 100});
    EXPECT_TRUE(blow::rollEnemyBlow(enemy, false, true).isBow);
}

// --- the hero receives a blow ---

struct HeroReceiveCase {
    const char* name;
    Hero hero;
    bool shield;
    Damage packet;
    HeroBlow::Result result;
    // What the hero loses in the end, with the elemental and critical parts already included; it
    // is 0 for a blocked blow.
    int main;
};

// Armor comes off first: 16 - 10 = 6, and the shield takes 5 more at death 1, leaving 1. Only
// damage strictly below armor counts as 5; damage equal to it leaves 0, so the cases with 10
// against 10 show the added part alone. An elemental 4 then adds 4 * 5 = 20 untrained, 4 * 2 = 8
// against a weaker ice 3. A critical of 40 adds 40 - 10 - 10 = 20 at luck 1, and nothing at luck
// 5.
TEST(HeroReceivesBlow, ArmorShieldElementAndCritical) {
    // Luck 1 never dodges; each case forces one dodge roll of 50.
    const Hero armor10{.lucky = 1, .armor = 10};
    const HeroReceiveCase cases[] = {
        {"below armor counts as 5", armor10, false, {.damage = 6}, HeroBlow::Result::hit, 5},
        {"below armor with the shield is blocked",
         armor10,
         true,
         {.damage = 6},
         HeroBlow::Result::blocked,
         0},
        {"above armor", armor10, false, {.damage = 16}, HeroBlow::Result::hit, 6},
        {"shield takes 5 per death",
         {.lucky = 1, .armor = 10, .death = 1},
         true,
         {.damage = 16},
         HeroBlow::Result::hit,
         1},
        {"shield blocks at exactly 0",
         {.lucky = 1, .armor = 10, .death = 1},
         true,
         {.damage = 15},
         HeroBlow::Result::blocked,
         0},
        {"untrained resistance takes 5 times",
         armor10,
         false,
         {.damage = 10, .elementalType = 1, .damageElemental = 4},
         HeroBlow::Result::hit,
         20},
        {"weaker resistance takes twice",
         {.lucky = 1, .armor = 10, .ice = 3},
         false,
         {.damage = 10, .elementalType = 2, .damageElemental = 4},
         HeroBlow::Result::hit,
         8},
        {"stronger resistance subtracts",
         {.lucky = 1, .armor = 10, .electricity = 3},
         false,
         {.damage = 12, .elementalType = 3, .damageElemental = 3},
         HeroBlow::Result::hit,
         2},
        {"much stronger resistance leaves 0",
         {.lucky = 1, .armor = 10, .death = 9},
         false,
         {.damage = 12, .elementalType = 4, .damageElemental = 3},
         HeroBlow::Result::hit,
         2},
        {"no element, no step",
         armor10,
         false,
         {.damage = 10, .damageElemental = 4},
         HeroBlow::Result::hit,
         4},
        {"critical less armor and 10 per luck",
         {.lucky = 1, .armor = 10},
         false,
         {.damage = 10, .crit = 40},
         HeroBlow::Result::hit,
         20},
        {"critical 40 at armor 10 and luck 5 adds 0",
         {.lucky = 5, .armor = 10},
         false,
         {.damage = 12, .crit = 40},
         HeroBlow::Result::hit,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One roll is enough for each case, blocked ones included: receiving a blow draws for the
        // dodge and for nothing else.
        const auto rolls = script({50});
        const HeroBlow b = blow::resolveHeroBlow(c.packet, makeHero(c.hero), c.shield);
        EXPECT_EQ(b.result, c.result);
        EXPECT_EQ(b.main, c.main);
        EXPECT_EQ(rolls->remaining(), 0u);
    }
}

TEST(HeroReceivesBlow, ResistanceOfEachElement) {
    // Each resistance equals its element's number, so two mixed up elements would show. A packet
    // counts elements from 1, with 0 for none, while the swing's positions start at 0. Numbers
    // outside 1 to 4 give no resistance.
    const PlayerClass hero = makeHero({.fire = 1, .ice = 2, .electricity = 3, .death = 4});
    for (int element = 1; element <= 4; ++element)
        EXPECT_EQ(blow::heroResistance(hero, element), element);
    EXPECT_EQ(blow::heroResistance(hero, 0), 0);
    EXPECT_EQ(blow::heroResistance(hero, 5), 0);
}

// The comparison is strict: at luck 25 the rolls 1 to 24 dodge and 25 does not, so 24 of 100 are
// dodged, and at luck 1 none are.
TEST(HeroReceivesBlow, DodgesRollsBelowLuck) {
    struct {
        int lucky, dodges;
    } const cases[] = {{1, 0}, {25, 24}};
    for (const auto& c : cases) {
        int dodged = 0;
        for (int roll = 1; roll <= 100; ++roll) {
            script({roll});
            const auto b =
                blow::resolveHeroBlow({.damage = 30}, makeHero({.lucky = c.lucky}), false);
            dodged += b.result == HeroBlow::Result::dodged;
        }
        EXPECT_EQ(dodged, c.dodges) << "lucky " << c.lucky;
    }
}

} // namespace
