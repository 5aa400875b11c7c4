#pragma once
// The picture of an on-screen stick: this widget draws the stick's ring and a child widget, the
// knob, follows the finger. The widget's rect is also where the stick takes its touches, given to
// the stick every frame, so the stick works where it is drawn at any screen size and aspect.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class OnScreenJoystick;
class RectTransform;

class JoystickView : public Component {
public:
    Ref<OnScreenJoystick> stick;
    Ref<RectTransform> knob;

    void lateUpdate() override;
};

} // namespace engine
