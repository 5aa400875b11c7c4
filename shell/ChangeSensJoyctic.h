#pragma once
// The control settings panel of the menu: the camera pad's sensitivity. On its first frame it
// applies the hero's stored value; afterwards, while the game stands paused in the menu, it
// applies the slider every frame and writes it into the hero record.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Slider;
class Text;
class TouchPad;
} // namespace engine

class ChangeSensJoyctic : public engine::Component {
public:
    // Authored on the scene.
    engine::Ref<engine::TouchPad> pad;
    // Its fourth child carries the value label.
    engine::Ref<engine::Slider> slider;

    // Taken on the first frame.
    engine::Ref<engine::Text> text;

    void start() override;
    void update() override;

private:
    void setSensitivity(float value);
};
