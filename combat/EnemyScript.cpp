#include "combat/EnemyScript.h"

#include "platform/core/StaticState.h"

engine::Event<int> EnemyScript::WinAudioEvent;

namespace {
const engine::StaticReset enemyScriptStatics{"EnemyScript", engine::StaticScope::program,
                                             &EnemyScript::ResetStatics};
} // namespace

void EnemyScript::ResetStatics() {
    WinAudioEvent.clear();
}
