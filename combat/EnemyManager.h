#pragma once
// The effect banks a room's enemy group shares, on the group's parent, authored on the scene.
// Entries the game plays:
//   chestBoss       0 the chest a monster or lich drops, 1 the chest a boss drops
//   generalEffects  0 gold burst, 1 and 2 skull and bones burst, 3 an enemy's skill flash
//   hitParticle     0 a plain hit
//   magicHit        0 to 3 an elemental hit, by the hero's element
//   spellHit        0 and 1 a skill hit: the ground skill, the bird skill
//   bossExpl        0 to 2 boss explosions, 3 the demon's

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class ParticleEffect;
}

class EnemyManager : public engine::Component {
public:
    using Bank = std::vector<engine::Ref<engine::ParticleEffect>>;
    std::vector<engine::Ref<engine::GameObject>> chestBoss;
    Bank generalEffects;
    Bank hitParticle;
    Bank magicHit;
    Bank spellHit;
    Bank bossExpl;
};
