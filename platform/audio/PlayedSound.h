#pragma once
// One entry of the audio system's record of what the game asked to hear: every play and
// one-shot, whatever the device, so a headless run and its tests can tell which sound played.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

struct PlayedSound {
    std::string clip;       // the clip's name (its resource path when loaded from content)
    Ref<GameObject> source; // the object of the sound source; null once destroyed
    std::string sourceName; // its name when it played
    float volume = 1;       // the source's volume times a one-shot's scale, as it started
    bool muted = false;     // the source was muted (the play still counts)
    bool oneShot = false;   // playOneShot, as opposed to the source's main clip
    double time = 0;        // game time of the world when it started
    std::int64_t frame = 0; // frame number of the world when it started
};

} // namespace engine
