#pragma once
// What the on-screen stick, touch pad and button share: while enabled they are registered with
// the current Input, and each follows one finger (or the mouse) from the moment it goes down in
// the control's area until it lifts.

#include "platform/core/Component.h"
#include "platform/input/InputControl.h"
#include "platform/input/Touch.h"

#include <optional>

namespace engine {

class OnScreenControl : public Component, public InputControl {
public:
    void onEnable() override;
    void onDisable() override;
    void inputDetached() override;

    // A finger (or the mouse) is on the control.
    bool held() const { return contactId_.has_value(); }

protected:
    // The contact this control follows this frame: the one it already follows while it stays
    // down, else a new one that went down in its area. Null when there is none; the control was
    // let go of (and `released` called) when the one it followed lifted.
    const Touch* follow(Input& input);
    // A contact that went down on the control and lifted again between two frames, too quick
    // for follow() ever to hold it; null when there is none or the control follows another.
    // Call it after follow().
    const Touch* tapped(Input& input) const;
    // The finger lifted, or the control was disabled: values back to rest.
    virtual void released() {}
    Input* input() const { return input_; }

private:
    Input* input_ = nullptr;
    std::optional<int> contactId_;
    std::optional<int> lifted_; // the contact follow() let go of this frame
};

} // namespace engine
