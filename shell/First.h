#pragma once
// The loading scene's component. On the very first launch it waits 55 s, plays its sound, shows
// the splash and the intro, and loads the game scene in the background with the bar following
// the load; "watch" is stored as 1 as soon as the load is under way, so every later launch (even
// one after a first launch cut short during the load) goes straight to "GameScene".

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string_view>

namespace engine {
class AudioSource;
class Slider;
} // namespace engine

class First : public engine::Component {
public:
    static constexpr std::string_view kWatchKey = "watch";
    static constexpr std::string_view kGameScene = "GameScene";
    static constexpr int kGameSceneIndex = 1;
    // The opening before the intro, in seconds of game time.
    static constexpr float kOpeningSeconds = 55;
    // The load progress at which the game scene may replace the loading scene.
    static constexpr float kActivateAt = 0.9f;

    // Authored on the scene.
    engine::AudioClipRef first;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::GameObject> Splash;
    engine::Ref<engine::GameObject> IntroVideo;

    void start() override;

    // Loads "GameScene" at once.
    void Gamesceen();

private:
    engine::Routine loading();
};
