/*
 * Rolls blows and works out what they cost, for hero and enemy alike. On the hero's side
 * rollSwingElement feeds rollHeroBlow, and enemyLoss turns that packet into lost points; on the
 * other side the packet of rollEnemyBlow goes to resolveHeroBlow. The only shared state is the
 * random source, so adding, dropping or reordering a roll shifts the values every later roll
 * receives.
 */
#include "combat/BlowRolls.h"

#include "combat/EnemyClass.h"
#include "combat/Int32.h"
#include "hero/CharactersClass.h"
#include "items/Item.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace blow {

namespace {

// Widened before subtracting, so the wrap works on the true difference instead of an overflowed
// one.
std::int32_t sub(std::int32_t a, std::int32_t b) {
    return int32::wrap(std::int64_t{a} - b);
}

// Both ends are possible, so "roll <= v" succeeds v times in 100 but "roll < v" only v - 1 times.
std::int32_t roll100() {
    return engine::Random::rangeInclusive(1, 100);
}

// A missed blow still lands, at half strength.
std::int32_t weakened(std::int32_t d) {
    // Division truncates, so an odd blow keeps the larger half: 15 becomes 15 - 7 = 8, and 1 stays
    // 1.
    d = d - int32::mul(d, 50) / 100;
    return d < 0 ? 1 : d;
}

const CharacteristicRef& element(const CharactersClass& hero, std::int32_t position) {
    switch (position) {
    case 0:
        return hero.fire;
    case 1:
        return hero.ice;
    case 2:
        return hero.electricity;
    default:
        return hero.death;
    }
}

} // namespace

SwingElement rollSwingElement(const CharactersClass& hero, const Item& sword) {
    if (sword.swordMageType == TypeDamageMage::none) return {};
    // With a chance of 20 and luck 10, rolls of 1 to 29 pass.
    if (roll100() >= sword.mageDamage + hero.lucky->value) return {};
    const std::int32_t e = engine::Random::rangeInclusive(0, 3);
    const std::int32_t value = element(hero, e)->value;
    if (value == 0) return {};
    // Ice (1) at value 7 gives type 1, elemental part 12 and slash 2, as slash 0 is kept for the
    // plain swing.
    return {e, value + 5, e + 1};
}

Damage rollHeroBlow(const CharactersClass& hero, const Item& sword, const SwingElement& element,
                    int skill) {
    Damage packet;
    packet.elementalType = element.elementalType;
    packet.isSpell = skill > 0;
    const std::int32_t d = int32::add(
        engine::Random::rangeInclusive(sword.damageMin, sword.damageMax), hero.attack->value + 3);
    // A miss returns before the critical roll, so it uses one roll fewer than a hit.
    if (roll100() > hero.accurcy->value) {
        packet.damage = weakened(d);
        const std::int32_t b = element.damageElemental;
        packet.damageElemental = std::max(0, b - int32::mul(b, 50) / 100);
        return packet;
    }
    packet.damage = d;
    packet.damageElemental = element.damageElemental;
    // At luck 30 a plain swing is critical on rolls up to 30, a skill swing only up to 5.
    const std::int32_t critRoll = roll100() + (skill > 0 ? 25 : 0);
    if (critRoll <= hero.lucky->value) packet.crit = hero.attack->value + sword.damageMax;
    return packet;
}

std::int32_t enemyLoss(const Damage& d, std::int32_t armor) {
    // Armor is taken from the critical part even when that is 0, and the negative remainder eats
    // into the rest: 10 + 4 + (0 - 20) is -6, which counts as 1.
    const std::int32_t total =
        int32::add(int32::add(d.damage, d.damageElemental), sub(d.crit, armor));
    return total <= 1 ? 1 : total;
}

Damage rollEnemyBlow(const EnemyClass& enemy, bool isDemon, bool hasBow) {
    Damage packet;
    std::int32_t d = engine::Random::rangeInclusive(enemy.sword.damageMin, enemy.sword.damageMax);
    if (roll100() > enemy.accuracy->value) {
        // A miss halves only the physical part; the elemental part below is sent whole.
        d = weakened(d);
    } else if (roll100() <= enemy.crit->value) {
        // Two and a half times the attack, truncated: 7 gives 35 / 2 = 17.
        packet.crit = int32::mul(enemy.attack->value, 5) / 2;
    }
    packet.damage = d;
    packet.elementalType = isDemon ? engine::Random::rangeInclusive(1, 4) : enemy.enemyMagic;
    packet.damageElemental = enemy.magicValue;
    packet.isBow = hasBow;
    return packet;
}

std::int32_t heroResistance(const CharactersClass& hero, std::int32_t elementalType) {
    if (elementalType < 1 || elementalType > 4) return 0;
    return element(hero, elementalType - 1)->value;
}

HeroBlow resolveHeroBlow(const Damage& d, const CharactersClass& hero, bool shieldUp) {
    const std::int32_t armor = hero.armor->value;
    const std::int32_t luck = hero.lucky->value;
    if (roll100() < luck) return {HeroBlow::Result::dodged, 0};

    std::int32_t e = d.damageElemental;
    // For an elemental part of 10, resistance 0 makes it 50, resistance 4 makes it 20, and
    // resistance 12 makes it -2, which is raised to 0 below.
    if (d.elementalType != 0) {
        const std::int32_t r = heroResistance(hero, d.elementalType);
        if (r == 0)
            e = int32::mul(e, 5);
        else if (r < e)
            e = int32::mul(e, 2);
        else
            e = e - r;
    }
    // May go below 0 and then reduces the other parts.
    const std::int32_t phys = sub(d.damage, armor);
    e = std::max(e, 0);
    // A critical part of 60 against armor 10 and luck 3 leaves 60 - 10 - 30 = 20.
    const std::int32_t crit = std::max(0, sub(sub(d.crit, armor), int32::mul(10, luck)));
    std::int32_t main = int32::add(int32::add(phys, e), crit);

    if (shieldUp) {
        main = sub(main, int32::mul(5, hero.death->value));
        if (main <= 0) return {HeroBlow::Result::blocked, 0};
        // The least value for unshielded blows does not apply here, so as little as 1 can come
        // through.
        return {HeroBlow::Result::hit, main};
    }
    return {HeroBlow::Result::hit, main <= 0 ? kHeroLeastMain : main};
}

} // namespace blow
