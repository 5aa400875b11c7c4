#include "shell/ChangeSensJoyctic.h"

#include "hero/HeroInformation.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/GameController.h"
#include "shell/SettingLabel.h"

void ChangeSensJoyctic::start() {
    if (!slider) return;
    if (HeroInformation::player) {
        // Through the slider's range, as the panel applies it: a stored 0 would leave the pad dead.
        slider->setValue(HeroInformation::player->settings.joystick);
        setSensitivity(slider->value());
    }
    if (engine::GameObject* label = slider->gameObject().child(3))
        text = label->getComponent<engine::Text>();
}

void ChangeSensJoyctic::update() {
    // Until the menu pauses the game, the slider changes nothing.
    if (!GameController::pause || !slider || !HeroInformation::player) return;
    const float value = slider->value();
    if (text) text->text = settinglabel::oneDecimal(value);
    setSensitivity(value);
    HeroInformation::player->settings.joystick = value;
}

void ChangeSensJoyctic::setSensitivity(float value) {
    if (!pad) return;
    pad->horizontalSensitivity = value;
    pad->verticalSensitivity = value;
}
