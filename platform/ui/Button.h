#pragma once
// A button. A click (pointer down and up on it) calls the operations bound to it in the scene
// file: each binding names a target object and an operation, with an optional argument, and
// reaches every component of the target that registered that operation (as a message does).

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

#include <any>
#include <string>
#include <vector>

namespace engine {

struct ButtonBinding {
    Ref<GameObject> target;
    std::string operation;
    std::any argument; // empty, int, float, bool or std::string
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    // The graphic the state colours tint; null: the graphics on the button's own object.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Runs the bindings, then onClicked; nothing when not interactable.
    void click();
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    // The tint the button's graphic shows in its current state.
    Color stateColor() const;

    Event<> onClicked; // for code that listens to the button

private:
    bool pressed_ = false;
    std::vector<std::string> warned_; // operations told missing, once each
};

} // namespace engine
