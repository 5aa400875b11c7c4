#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // A binding may deactivate or destroy this button; work on a copy.
    std::vector<ButtonBinding> bindings = onClick;
    for (const auto& b : bindings) {
        GameObject* target = b.target.get();
        if (!target) {
            Log::warning("button \"", gameObject().name(), "\": the target of \"", b.operation,
                         "\" is gone");
            continue;
        }
        target->sendMessageAny(b.operation, b.argument);
    }
    onClicked.raise();
}

Color Button::stateColor() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

} // namespace engine
