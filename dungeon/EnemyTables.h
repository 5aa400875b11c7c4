#pragma once
// How many enemies of each special kind a room or an arena wave may hold at once, in the order of
// Level::enemyType: archers, monsters, liches, bosses, demons. Every other enemy placed is a
// skeleton. The counts grow with the finished quests ("QUEST_COUNT") and, in the arena, with the
// wave; the random cells are drawn left to right from engine::Random, so a scripted source forces
// them in that order.

#include <array>
#include <cstdint>

namespace enemytable {

using Counts = std::array<std::int32_t, 5>;

// The room at position `index` among its siblings, with `quests` finished quests. The first room
// stays gentle, room 8 holds the quest's boss and room 9 the demon of the fifth quest.
Counts ForRoom(std::int32_t quests, std::int32_t index);

// Arena wave `wave` (the first is 0).
Counts ForWave(std::int32_t wave);

} // namespace enemytable
