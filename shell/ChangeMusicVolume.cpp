#include "shell/ChangeMusicVolume.h"

#include "combat/MainInput.h"
#include "hero/HeroInformation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/GameController.h"
#include "shell/SettingLabel.h"

namespace {
// A slider's value label: the text on its fourth child.
engine::Text* valueLabel(const engine::Slider* slider) {
    if (!slider) return nullptr;
    engine::GameObject* label = slider->gameObject().child(3);
    return label ? label->getComponent<engine::Text>() : nullptr;
}

void setLabel(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void muteBoth(engine::AudioSource* music, engine::AudioSource* sound, bool mute) {
    if (music) music->mute = mute;
    if (sound) sound->mute = mute;
}
} // namespace

void ChangeMusicVolume::onCreate() {
    // The panel is authored where it can be seen in the editor and moved into place here.
    transform().setLocalPosition({0, -20, 0});
    applyStoredSettings();
    textMusic = valueLabel(sliderMusic.get());
    textSound = valueLabel(sliderSound.get());
    textPad = valueLabel(sliderPad.get());
    if (engine::GameObject* panel = gameObject().parent()) panel->setActive(false);
    if (camerA) scriptBloom = camerA->gameObject().getComponent<engine::Bloom>();
}

// The stored settings, once, as the game scene loads. Without a hero (a scene that has no hub)
// there is nothing stored to apply.
void ChangeMusicVolume::applyStoredSettings() {
    if (!HeroInformation::player) return;
    const Settings& settings = HeroInformation::player->settings;
    muteBoth(audioSourceMusic.get(), audioSourceSound.get(), settings.mute);
    if (audioSourceMusic) audioSourceMusic->volume = settings.music;
    if (audioSourceSound) audioSourceSound->volume = settings.sound;
    if (sliderMusic) sliderMusic->setValue(settings.music);
    if (sliderSound) sliderSound->setValue(settings.sound);
    if (toggleMute) toggleMute->setIsOn(settings.mute);
    // The stored value comes through the slider's range: a hero stored with a turning speed of 0
    // (the camera slider shares the value) could otherwise never turn again.
    if (sliderPad) sliderPad->setValue(settings.joystick);
    if (mainInput) mainInput->speedRotation = sliderPad ? sliderPad->value() : settings.joystick;
}

void ChangeMusicVolume::update() {
    // Until the menu pauses the game, the panel's controls change nothing.
    if (!GameController::pause || !HeroInformation::player) return;
    applyMusic();
    applySound();
    applyMute();
    applyPad();
    applyBloom();
}

void ChangeMusicVolume::applyMusic() {
    if (!sliderMusic) return;
    const float volume = sliderMusic->value();
    if (audioSourceMusic) audioSourceMusic->volume = volume;
    setLabel(textMusic, settinglabel::volume(volume));
    HeroInformation::player->settings.music = volume;
}

void ChangeMusicVolume::applySound() {
    if (!sliderSound) return;
    const float volume = sliderSound->value();
    if (audioSourceSound) audioSourceSound->volume = volume;
    setLabel(textSound, settinglabel::volume(volume));
    HeroInformation::player->settings.sound = volume;
}

void ChangeMusicVolume::applyMute() {
    if (!toggleMute) return;
    const bool mute = toggleMute->isOn();
    muteBoth(audioSourceMusic.get(), audioSourceSound.get(), mute);
    HeroInformation::player->settings.mute = mute;
}

// The pad slider is also the hero's turning speed, in whole steps; the stored value keeps the
// slider's own position.
void ChangeMusicVolume::applyPad() {
    if (!sliderPad) return;
    const float value = sliderPad->value();
    const std::int32_t whole = settinglabel::wholeNumber(value);
    setLabel(textPad, std::to_string(whole));
    if (mainInput) mainInput->speedRotation = static_cast<float>(whole);
    HeroInformation::player->settings.joystick = value;
}

void ChangeMusicVolume::applyBloom() {
    if (bloom && scriptBloom) scriptBloom->setEnabled(bloom->isOn());
}
