#include "platform/input/OnScreenButton.h"

#include "platform/input/Input.h"

namespace engine {

bool OnScreenButton::containsStart(Vec2 point, Vec2 screenSize) const {
    return area.contains(point, screenSize);
}

void OnScreenButton::inputFrame(Input& input) {
    if (follow(input)) {
        input.setVirtualButton(this, buttonName, true);
    } else if (tapped(input)) {
        // Pressed and let go within the frame: the button sees both.
        input.setVirtualButton(this, buttonName, true);
        input.setVirtualButton(this, buttonName, false);
    } else {
        input.setVirtualButton(this, buttonName, false);
    }
}

} // namespace engine
