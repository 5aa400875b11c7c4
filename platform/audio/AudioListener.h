#pragma once
// The ears of the scene, usually on the camera. Its volume scales everything the player hears
// on top of the audio system's master volume. A scene without a listener still plays its
// sounds at full volume: a forgotten listener should never make the game silent.

#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    float volume = 1; // 0..1

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
