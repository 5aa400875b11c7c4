/*
 * Sends a click to the bound targets as messages, then to code listening on onClicked, and picks
 * the tint for the current state. A binding whose target is gone is logged and skipped, and the
 * rest still run.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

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
        const MessageResult sent = target->sendMessageAny(b.operation, b.argument);
        // Remembered by operation name alone, so two targets lacking the same operation log once
        // between them.
        if (sent.operations == 0 &&
            std::find(warned_.begin(), warned_.end(), b.operation) == warned_.end()) {
            warned_.push_back(b.operation);
            Log::warning("button \"", gameObject().name(), "\": no component of \"", target->name(),
                         "\" has the operation \"", b.operation, "\"");
        }
    }
    onClicked.raise();
}

Color Button::stateColor() const {
    // Disabled wins over pressed.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

} // namespace engine
