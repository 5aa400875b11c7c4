#include "shell/GameController.h"

#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "platform/core/StaticState.h"

bool GameController::pause = false;

namespace {
const engine::StaticReset controllerStatics{"GameController", engine::StaticScope::program,
                                            &GameController::ResetStatics};
} // namespace

void GameController::PlayerSave() {
    if (!HeroInformation::player) return;
    ObjectSerialization::Save(HeroInformation::kSaveKey, *HeroInformation::player);
}

void GameController::ResetStatics() {
    pause = false;
}
