#pragma once
// Game time of one world. Durations in the game are seconds of scaled time: a time scale of 0
// freezes every wait, every physics step and every scaled delta.

#include <cstdint>

namespace engine {

struct GameTime {
    float timeScale = 1.0f;
    float deltaTime = 0;         // scaled seconds of this frame
    float unscaledDeltaTime = 0; // real seconds of this frame
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f; // a long stall is played as at most this much
    double time = 0;                      // scaled seconds since the world began
    double unscaledTime = 0;
    double fixedTime = 0;
    std::int64_t frameCount = 0;
};

} // namespace engine
