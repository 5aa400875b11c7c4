#include "shell/ShellComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shell/GameController.h"

void registerShellComponents(engine::ComponentRegistry& registry) {
    // The game controller on "GameManager": saves the hero, holds the pause flag.
    registry.add<GameController>("GameController");
}
