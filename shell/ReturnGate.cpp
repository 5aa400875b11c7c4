/*
 * Leads the button message and the Cancel key into Return, which asks the scene manager for a
 * single load.
 */
#include "shell/ReturnGate.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

ReturnGate::ReturnGate() {
    onMessage("Return", &ReturnGate::Return);
}

void ReturnGate::lateUpdate() {
    if (engine::Input::current().buttonDown("Cancel")) Return();
}

void ReturnGate::Return() {
    if (leaving_) return;
    auto* scenes = world().system<engine::SceneManager>();
    if (!scenes) {
        engine::Log::error("secret room: no scene manager to load \"", scene, "\"");
        return;
    }
    // Set only once a scene manager is found, so a failed press can be repeated.
    leaving_ = true;
    scenes->loadScene(scene);
}
