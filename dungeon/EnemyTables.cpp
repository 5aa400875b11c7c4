#include "dungeon/EnemyTables.h"

#include "platform/core/Random.h"

namespace enemytable {

namespace {

// R: one to three of a kind.
std::int32_t r() {
    return engine::Random::rangeInclusive(1, 3);
}
std::int32_t oneOrTwo() {
    return engine::Random::rangeInclusive(1, 2);
}
std::int32_t twoOrThree() {
    return engine::Random::rangeInclusive(2, 3);
}

constexpr std::int32_t kBossRoom = 8;
constexpr std::int32_t kDemonRoom = 9;
// Beyond four quests (and for a count that makes no sense) every room is at its hardest.
constexpr Counts kHardest = {3, 4, 2, 3, 0};

Counts firstRoom(std::int32_t quests) {
    switch (quests) {
    case 0:
    case 1:
        return {0, 0, 0, 0, 0};
    case 2:
        return {2, 1, 0, 0, 0};
    case 3:
        return {3, 2, 0, 0, 0};
    case 4:
        return {3, 2, 1, 0, 0};
    case 5:
        return {3, 2, 1, 1, 0};
    default:
        return kHardest;
    }
}

Counts bossRoom(std::int32_t quests) {
    // Braced initialisers run left to right, so the cells are drawn in their written order.
    switch (quests) {
    case 0:
        return {r(), 0, 0, 0, 0};
    case 1:
        return {0, 0, 0, 1, 0};
    case 2:
        return {r(), 2, 0, 1, 0};
    case 3:
        return {r(), 3, 2, 1, 0};
    case 4:
        return {3, 4, 2, 1, 0};
    case 5:
        return {3, 4, 2, 3, 0};
    default:
        return kHardest;
    }
}

// Room 9 and every ordinary room share the rows up to the fourth quest.
Counts otherRoom(std::int32_t quests, bool demonRoom) {
    switch (quests) {
    case 0:
    case 1:
        return {r(), 0, 0, 0, 0};
    case 2:
        return {r(), oneOrTwo(), 0, 0, 0};
    case 3:
        return {r(), twoOrThree(), 1, 0, 0};
    case 4:
        return {3, 3, 1, 0, 0};
    case 5:
        return demonRoom ? Counts{2, 2, 1, 4, 1} : Counts{3, 3, 1, 2, 0};
    default:
        return kHardest;
    }
}

} // namespace

Counts ForRoom(std::int32_t quests, std::int32_t index) {
    if (index == 0) return firstRoom(quests);
    if (index == kBossRoom) return bossRoom(quests);
    return otherRoom(quests, index == kDemonRoom);
}

Counts ForWave(std::int32_t wave) {
    switch (wave) {
    case 1:
        return {2, 0, 0, 0, 0};
    case 2:
        return {twoOrThree(), 1, 0, 0, 0};
    case 3:
        return {twoOrThree(), 2, 1, 0, 0};
    case 4:
        return {twoOrThree(), 3, oneOrTwo(), 0, 0};
    default:
        // Wave 0 (and a count below it) is skeletons only; from wave 5 on the mix stops growing.
        return wave >= 5 ? Counts{3, 5, 2, 0, 0} : Counts{0, 0, 0, 0, 0};
    }
}

} // namespace enemytable
