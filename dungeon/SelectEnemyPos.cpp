/*
 * Keeps the current room's enemy places in one static list, looked up by number, which the
 * registered reset returns to its starting size.
 */
#include "dungeon/SelectEnemyPos.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"

namespace {
constexpr std::size_t kStartEntries = 10;

const engine::StaticReset selectEnemyPosStatics{"SelectEnemyPos", engine::StaticScope::program,
                                                &SelectEnemyPos::ResetStatics};
} // namespace

std::vector<engine::Ref<engine::GameObject>> SelectEnemyPos::enemyTr(kStartEntries);

std::optional<engine::Vec3> SelectEnemyPos::SelectNewPos(std::int32_t number) {
    const engine::GameObject* place = nullptr;
    // A negative number is turned away before the cast to unsigned. An entry in range can still be
    // empty, so the pointer gets its own test below.
    if (number >= 0 && static_cast<std::size_t>(number) < enemyTr.size())
        place = enemyTr[static_cast<std::size_t>(number)].get();
    if (!place) {
        engine::Log::warning("dungeon: the current room has no enemy place ", number, " (it has ",
                             enemyTr.size(), ")");
        return std::nullopt;
    }
    return place->transform().position();
}

void SelectEnemyPos::ResetStatics() {
    enemyTr.assign(kStartEntries, {});
}
