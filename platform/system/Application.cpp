#include "platform/system/Application.h"

#include "platform/core/StaticState.h"
#include "platform/core/World.h"

namespace engine {

namespace {
bool gQuitRequested = false;
int gExitCode = 0;
bool gPaused = false;

const StaticReset applicationStatics{"Application", StaticScope::program,
                                     [] { Application::reset(); }};
} // namespace

void Application::requestQuit(int exitCode) {
    gQuitRequested = true;
    if (exitCode != 0) gExitCode = exitCode; // a failure is not undone by a later plain quit
}

bool Application::quitRequested() {
    return gQuitRequested;
}

int Application::exitCode() {
    return gExitCode;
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
    gExitCode = 0;
    gPaused = false;
}

} // namespace engine
