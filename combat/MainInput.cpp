#include "combat/MainInput.h"

#include "platform/physics/CharacterBody.h"

void MainInput::onCreate() {
    characterController = gameObject().getComponent<engine::CharacterBody>();
    attack = false;
    isChest = false;
}
