#pragma once
// A toggle: on or off, its check graphic shown while on; a click flips it when interactable.

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Toggle : public Component {
public:
    bool interactable = true;
    Ref<GameObject> graphic; // the check mark, active while the toggle is on

    bool isOn() const { return isOn_; }
    // Raises onValueChanged on a change.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void click() {
        if (interactable) setIsOn(!isOn_);
    }

    Event<bool> onValueChanged;

    void onEnable() override { updateGraphic(); }

private:
    void updateGraphic();
    bool isOn_ = true;
};

} // namespace engine
