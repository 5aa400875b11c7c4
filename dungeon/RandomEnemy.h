#pragma once
// An enemy place: one object of the dungeon whose eleven children are the enemies it can bring,
// one per slot (0 skeleton, 1 archer, 2-4 the monsters, 5 the lich, 6-9 the bosses of quests 1 to
// 4, 10 the demon). Each time a room fills it puts one of them at the room's enemy place of its
// own position, the rarest kind the room still lacks first; the counters of GamePlayManager are
// shared by every place, so the places that run first bring the rare kinds.
//
//   EnemyEvent::EnemyEventSystem(0);   // every place brings one enemy into the current room
//   EnemyEvent::EnemyEventSystem(3);   // every place takes its enemy away again

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class ParticleEffect;
}

class RandomEnemy : public engine::Component {
public:
    // Slots of `enemys`.
    static constexpr int kSkeleton = 0;
    static constexpr int kArcher = 1;
    static constexpr int kFirstMonster = 2;
    static constexpr int kLich = 5;
    static constexpr int kFirstBoss = 6;
    static constexpr int kDemon = 10;
    static constexpr int kSlots = 11;

    // The place's position among its siblings, taken when created: the room's enemy place it uses.
    std::int32_t childNumber = 0;
    // Authored: the summoning effect played where the enemy appears.
    engine::Ref<engine::ParticleEffect> pentagram;
    // The slot placed last.
    std::int32_t index = 0;
    // Authored: the eleven enemies, in slot order.
    std::vector<engine::Ref<engine::GameObject>> enemys;
    // Cleared by FirstEnemyEnable; nothing reads it.
    bool firstEnable = true;
    // Where the last enemy was put.
    engine::Vec3 newPos;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Brings one enemy into the current room (also the death of an enemy of this place, to
    // replace it in a demon room or the arena).
    void Enable();
    // Takes the enemy placed last away, without its death: no counter changes.
    void Disable();

private:
    void EnemyChoose(std::int32_t archers, std::int32_t monsters, std::int32_t lich,
                     std::int32_t boss, std::int32_t demon);
    void SetEnemy();
    engine::GameObject* slot(std::int32_t i) const;
};
