#include "platform/system/Application.h"

#include "platform/core/World.h"

namespace engine {

namespace {
bool gQuitRequested = false;
bool gPaused = false;
} // namespace

void Application::requestQuit() {
    gQuitRequested = true;
}

bool Application::quitRequested() {
    return gQuitRequested;
}

void Application::setPaused(World& world, bool paused) {
    if (paused == gPaused) return;
    gPaused = paused;
    world.applicationPause(paused);
}

bool Application::paused() {
    return gPaused;
}

void Application::reset() {
    gQuitRequested = false;
    gPaused = false;
}

} // namespace engine
