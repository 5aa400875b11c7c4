/*
 * Ties a control's lifetime to the current input and tracks the single contact it follows.
 * Enabling registers it; each frame a subclass calls follow() and, if that finds nothing, may call
 * tapped() for very short touches.
 */
#include "platform/input/OnScreenControl.h"

#include "platform/input/Input.h"

namespace engine {

void OnScreenControl::onEnable() {
    input_ = &Input::current();
    input_->addControl(*this);
}

// The contact is cleared before released() runs, so held() is already false there.
void OnScreenControl::onDisable() {
    if (contactId_) {
        contactId_.reset();
        released();
    }
    if (input_) {
        input_->clearVirtual(this);
        input_->removeControl(*this);
    }
    input_ = nullptr;
}

void OnScreenControl::inputDetached() {
    input_ = nullptr;
    if (contactId_) {
        contactId_.reset();
        released();
    }
}

const Touch* OnScreenControl::follow(Input& input) {
    lifted_.reset();
    if (contactId_) {
        const Touch* t = input.contact(*contactId_);
        if (t && t->active() && t->owner == this) return t;
        // Remembered so tapped() doesn't report the end of a followed drag as a new tap.
        lifted_ = contactId_;
        contactId_.reset();
        released();
    }
    // Runs in the same frame as a release, so another owned finger takes over at once.
    for (const Touch* t : input.contacts())
        if (t->owner == this && t->active()) {
            contactId_ = t->id;
            return t;
        }
    return nullptr;
}

const Touch* OnScreenControl::tapped(Input& input) const {
    if (contactId_) return nullptr;
    // Lifted contacts stay only for the frame they lifted in, so one this control never followed
    // went down in that frame too.
    for (const Touch* t : input.contacts())
        if (t->owner == this && t->phase == TouchPhase::ended && t->id != lifted_) return t;
    return nullptr;
}

} // namespace engine
