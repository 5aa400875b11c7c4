#include "platform/system/Application.h"

#include "platform/core/StaticState.h"
#include "platform/core/World.h"

#include <csignal>

namespace engine {

namespace {
bool gQuitRequested = false;
int gExitCode = 0;
bool gPaused = false;
volatile std::sig_atomic_t gClosePending = 0;

extern "C" void onCloseSignal(int) {
    gClosePending = 1;
}

const StaticReset applicationStatics{"Application", StaticScope::program, [] {
                                         Application::reset();
                                         Application::closeRequested.clear();
                                     }};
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

Event<> Application::closeRequested;

void Application::requestClose() {
    gClosePending = 1;
}

bool Application::closePending() {
    return gClosePending != 0;
}

void Application::deliverCloseRequest() {
    if (!gClosePending) return;
    gClosePending = 0;
    closeRequested.raise();
    if (!gQuitRequested) requestQuit();
}

void Application::installSignalHandlers() {
#if defined(__unix__) || defined(__APPLE__)
    struct sigaction action = {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    // One request per signal: the handler goes back to the default once it has run, so a second
    // Ctrl+C ends a game that does not answer.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#else
    std::signal(SIGINT, onCloseSignal);
    std::signal(SIGTERM, onCloseSignal);
#endif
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
    gClosePending = 0;
}

} // namespace engine
