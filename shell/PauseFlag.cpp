/*
 * Sets and clears one shared static flag, without counting holders.
 */
#include "shell/PauseFlag.h"

#include "shell/GameController.h"

void PauseFlag::onEnable() {
    GameController::pause = true;
}

void PauseFlag::onDisable() {
    GameController::pause = false;
}
