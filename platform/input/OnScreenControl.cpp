#include "platform/input/OnScreenControl.h"

#include "platform/input/Input.h"

namespace engine {

void OnScreenControl::onEnable() {
    input_ = &Input::current();
    input_->addControl(*this);
}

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
    if (contactId_) {
        const Touch* t = input.contact(*contactId_);
        if (t && t->active() && t->owner == this) return t;
        contactId_.reset();
        released();
    }
    for (const Touch* t : input.contacts())
        if (t->owner == this && t->active()) {
            contactId_ = t->id;
            return t;
        }
    return nullptr;
}

} // namespace engine
