#pragma once
// Where the current room wants its enemies: the room's enemy places, replaced whole when a room
// is entered. Enemy place n of the dungeon puts its enemy at entry n.

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

class SelectEnemyPos {
public:
    // Ten empty entries until the first room is entered.
    static std::vector<engine::Ref<engine::GameObject>> enemyTr;

    // The world position of entry `number`; none when the room has no such place (a layout
    // fault of the scene, logged).
    static std::optional<engine::Vec3> SelectNewPos(std::int32_t number);

    // Back to ten empty entries; registered with engine::StaticState.
    static void ResetStatics();
};
