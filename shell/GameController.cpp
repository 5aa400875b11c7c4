#include "shell/GameController.h"

#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"

bool GameController::pause = false;

void GameController::PlayerSave() {
    if (!HeroInformation::player) return;
    ObjectSerialization::Save(HeroInformation::kSaveKey, *HeroInformation::player);
}

void GameController::ResetStatics() {
    pause = false;
}
