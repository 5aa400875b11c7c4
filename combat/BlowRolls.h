#pragma once
// The arithmetic of blows in both directions, apart from the components that deliver them: the
// hero's sword blow, what an enemy loses, an enemy's blow and what the hero loses. 32-bit signed
// integers that wrap rather than overflow, division truncating toward zero; every roll goes through
// engine::Random, so a test forces it with a scripted source.

#include "combat/Damage.h"

#include <cstdint>

class CharactersClass;
class EnemyClass;
class Item;

namespace blow {

// Every blow that is not dodged or blocked costs the hero this much on top of its main part.
inline constexpr std::int32_t kHeroExtraLoss = 20;
// What an unshielded blow of no main part still counts as.
inline constexpr std::int32_t kHeroLeastMain = 5;

// The element of one hero swing, drawn once and shared by every enemy the swing reaches.
struct SwingElement {
    // Position of the element in the hero's characteristic list (0 fire ... 3 death).
    std::int32_t elementalType = 0;
    // The elemental part: the hero's value of that element plus 5; 0 for a plain swing.
    std::int32_t damageElemental = 0;
    // Slash effect and slash sound of the swing: 0 plain, 1 to 4 the element's.
    int slash = 0;
};

// A magical sword turns the swing elemental when a roll of 1 to 100 is below its chance plus
// the hero's luck; an element the hero has not trained makes it a plain swing after all.
SwingElement rollSwingElement(const CharactersClass& hero, const Item& sword);

// One target's packet of a swing: damage, accuracy and (on a hit) critical rolls, in that order.
// `skill` > 0 marks a skill swing: a spell, and 25 harder to make critical.
Damage rollHeroBlow(const CharactersClass& hero, const Item& sword, const SwingElement& element,
                    int skill);

// Hit points an enemy of armor `armor` loses to the packet: at least 1, whatever its armor.
std::int32_t enemyLoss(const Damage& d, std::int32_t armor);

// An enemy's blow from its record: damage, accuracy and (on a hit) critical rolls, then, for a
// demon, a fresh element. `hasBow`: the enemy owns projectile emitters.
Damage rollEnemyBlow(const EnemyClass& enemy, bool isDemon, bool hasBow);

// The hero's resistance to an enemy element: fire his fire, ice his ice, light his electricity,
// dead his death. There is none (0) to an element outside 1 to 4.
std::int32_t heroResistance(const CharactersClass& hero, std::int32_t elementalType);

struct HeroBlow {
    enum class Result { dodged, blocked, hit };
    Result result = Result::hit;
    // The main part to take off (the extra 20 comes on top); 0 unless `hit`.
    std::int32_t main = 0;
};

// What becomes of an enemy packet at the hero: a dodge roll below his luck avoids it; the
// elemental part grows against an untrained or weaker resistance and shrinks against a stronger;
// armor and luck soften the critical part; the shield takes five times his death value and
// blocks a blow it leaves at 0 or less; an unshielded blow always counts at least 5.
HeroBlow resolveHeroBlow(const Damage& d, const CharactersClass& hero, bool shieldUp);

} // namespace blow
