#include "dungeon/SetEnemyRoom.h"

#include "platform/core/StaticState.h"

SetEnemyRoom::Item SetEnemyRoom::itemPositionEvent;
SetEnemyRoom::Boss SetEnemyRoom::BossSlider;

namespace {
const engine::StaticReset roomChannelStatics{"SetEnemyRoom", engine::StaticScope::program,
                                             &SetEnemyRoom::ResetStatics};
} // namespace

void SetEnemyRoom::ResetStatics() {
    itemPositionEvent.clear();
    BossSlider.clear();
}
