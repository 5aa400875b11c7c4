#pragma once
// The audio settings panel of the menu: music and effect volumes, mute, the camera pad's
// sensitivity (which is also the hero's turning speed) and the bloom effect. When the game scene
// loads it applies the hero's stored settings; afterwards, while the game stands paused in the
// menu, it applies the sliders and toggles every frame and writes them into the hero record,
// which reaches storage with the hero at the next save point. The bloom toggle is not stored.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
class Bloom;
class Camera;
class Slider;
class Text;
class Toggle;
class TouchPad;
} // namespace engine

class MainInput;

class ChangeMusicVolume : public engine::Component {
public:
    // Authored on the scene.
    engine::Ref<engine::AudioSource> audioSourceMusic;
    engine::Ref<engine::AudioSource> audioSourceSound;
    // Each slider's fourth child carries its value label.
    engine::Ref<engine::Slider> sliderMusic;
    engine::Ref<engine::Slider> sliderSound;
    engine::Ref<engine::Slider> sliderPad;
    engine::Ref<engine::Toggle> toggleMute;
    engine::Ref<engine::Toggle> bloom;
    engine::Ref<MainInput> mainInput;
    engine::Ref<engine::Camera> camerA;
    // The camera touch pad; its sensitivity is ChangeSensJoyctic's.
    engine::Ref<engine::TouchPad> pad;

    // Taken when created.
    engine::Ref<engine::Text> textMusic;
    engine::Ref<engine::Text> textSound;
    engine::Ref<engine::Text> textPad;
    engine::Ref<engine::Bloom> scriptBloom;

    void onCreate() override;
    void update() override;

private:
    void applyStoredSettings();
    void applyMusic();
    void applySound();
    void applyMute();
    void applyPad();
    void applyBloom();
};
