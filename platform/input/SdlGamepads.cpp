/*
 * Keeps a list of open SDL controllers in step with the devices plugged in. The constructor opens
 * those already present, handle() follows later arrivals and removals, and the destructor closes
 * the rest before shutting the subsystem down.
 */
#include "platform/input/SdlGamepads.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

SdlGamepads::SdlGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning("input: no game controllers: ", SDL_GetError());
        return;
    }
    // Stays false if startup failed, which makes handle() do nothing and skips the matching quit.
    started_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) open(i);
}

SdlGamepads::~SdlGamepads() {
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::open(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL can also announce pads found at startup, so one already open is skipped.
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        Log::info("input: game controller \"", SDL_GameControllerName(pad), "\" connected");
        pads_.push_back(pad);
    }
}

void SdlGamepads::handle(const SDL_Event& e) {
    if (!started_) return;
    if (e.type == SDL_CONTROLLERDEVICEADDED) open(e.cdevice.which);
    // Here SDL's which is an instance id, whereas for an added device it is a device index.
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        std::erase_if(pads_, [&](SDL_GameController* pad) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which)
                return false;
            SDL_GameControllerClose(pad);
            return true;
        });
    }
}

} // namespace engine
