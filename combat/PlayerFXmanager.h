#pragma once
// The hero's effect banks on "player", authored on the scene. Entries the game plays:
//   hits      blows on the hero: 0 plain, 1 a plain heavy blow, 2 a stab, 3 to 6 an elemental
//             strike (3 + element), 7 to 10 a burst (one at random), 11 to 14 the enemy element
//             of a plain blow (10 + element)
//   slashes   0 a plain sword slash, 1 to 4 fire, ice, electricity, death
//   skills    0 to 4 the five skills
//   common    0 resurrection, 2 and 3 victory over a boss and a demon, 4 a swing starts
// magicHits is authored but nothing plays it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class ParticleEffect;
}

class PlayerFXmanager : public engine::Component {
public:
    using Bank = std::vector<engine::Ref<engine::ParticleEffect>>;
    Bank hits;
    Bank magicHits;
    Bank slashes;
    Bank skills;
    Bank common;
};
