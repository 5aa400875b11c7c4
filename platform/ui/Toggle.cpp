/*
 * Keeps the on state and the check mark's active flag in step; setIsOn also raises the event,
 * after both are updated, and does nothing when the state stays the same.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    updateGraphic();
    onValueChanged.raise(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    updateGraphic();
}

void Toggle::updateGraphic() {
    if (GameObject* g = graphic.get()) g->setActive(isOn_);
}

} // namespace engine
