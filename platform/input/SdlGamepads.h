#pragma once
// Opens SDL game controllers as they are plugged in and closes them as they go, so their events
// reach the event queue. The window layer keeps one and passes every event through handle();
// disconnections also come out of inputEventFromSdl so the input lets go of the pad's buttons.

#include <SDL.h>
#include <vector>

namespace engine {

class SdlGamepads {
public:
    // Starts SDL's game-controller subsystem and opens the pads already attached.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    void handle(const SDL_Event& event);
    std::size_t count() const { return pads_.size(); }

private:
    void open(int deviceIndex);

    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
};

} // namespace engine
