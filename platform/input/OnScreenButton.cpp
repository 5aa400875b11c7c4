#include "platform/input/OnScreenButton.h"

#include "platform/input/Input.h"

namespace engine {

bool OnScreenButton::containsStart(Vec2 point, Vec2 screenSize) const {
    return area.contains(point, screenSize);
}

void OnScreenButton::inputFrame(Input& input) {
    input.setVirtualButton(this, buttonName, follow(input) != nullptr);
}

} // namespace engine
