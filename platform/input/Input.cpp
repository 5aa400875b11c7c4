/*
 * Turns queued device events into input state that holds still for a whole frame, then answers
 * queries by key, pointer, contact or binding name. Events wait in a queue until beginFrame clears
 * the last frame's edges, applies the queue, runs the on-screen controls and finally derives named
 * buttons and axes from the result. That order matters, because each stage reads what the one
 * before it wrote. Mouse and touch share pointer button 0, so each checks the other before
 * releasing it. Controls claim contacts by where they start and feed values back through per-owner
 * virtual axes and buttons, which are merged by name with the device bindings.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/input/InputControl.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Input* gCurrent = nullptr;

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Input& fallbackInput() {
    static Input input;
    return input;
}

// Keys held in the input that stands in when none is current would reach the next user.
const StaticReset inputStatics{"Input", StaticScope::program, [] {
                                   gCurrent = nullptr;
                                   fallbackInput().reset();
                               }};

// The min and max stop at the target instead of overshooting: from 0.9 towards 1 with a step of
// 0.3 the result is 1, not 1.2. The step must not be negative, or the value would move away from
// the target.
float moveToward(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

} // namespace

Input::Input() {
    reset();
}

Input::~Input() {
    if (gCurrent == this) gCurrent = nullptr;
    // Walks a copy, so a control that unregisters itself from inside the call does not disturb the
    // loop.
    for (InputControl* c : std::vector<InputControl*>(controls_))
        c->inputDetached();
}

Input& Input::current() {
    return gCurrent ? *gCurrent : fallbackInput();
}

void Input::setCurrent(Input* input) {
    gCurrent = input;
}

// Leaves controls_ and screenSize_ alone. Clearing warned_ means an unknown name is logged once
// more after a reset.
void Input::reset() {
    pending_.clear();
    keys_.fill({});
    pointer_.fill({});
    mouse_.fill({});
    gamepad_.fill({});
    gamepadAxes_.fill(0);
    pointerPosition_ = {};
    mouseDelta_ = {};
    wheel_ = 0;
    touches_.clear();
    mouseContact_.reset();
    primaryTouch_.reset();
    simulatePointer_ = true;
    setAxes(defaultInputAxes());
    setButtons(defaultInputButtons());
    virtualAxes_.clear();
    virtualButtons_.clear();
    frame_ = 0;
    warned_.clear();
}

// Each axis starts again with value and raw at 0, so smoothing under way in the old set is lost.
void Input::setAxes(std::vector<InputAxis> axes) {
    axes_.clear();
    for (auto& a : axes)
        axes_.push_back({std::move(a)});
}

void Input::setButtons(std::vector<InputButton> buttons) {
    buttons_ = std::move(buttons);
    // Dropping the states also drops the held history: a binding held across the swap counts as
    // newly pressed at the next beginFrame.
    buttonStates_.clear();
}

// --- frames -----------------------------------------------------------------------------------

void Input::feed(const InputEvent& event) {
    pending_.push_back(event);
}

// The old edges must go before the events are applied, or the new ones would be wiped too.
// Controls run after the events, so they see this frame's contacts, and before updateButtons and
// updateAxes, so the virtual values they set count in the same frame. A negative delta becomes 0,
// since it would drive smoothed axes away from their targets.
void Input::beginFrame(float deltaSeconds) {
    rollFrame();
    std::vector<InputEvent> events;
    // Taking the queue out first means anything fed while this frame is processed waits for the
    // next one.
    events.swap(pending_);
    for (const InputEvent& e : events)
        apply(e);
    for (InputControl* c : std::vector<InputControl*>(controls_))
        c->inputFrame(*this);
    updateButtons();
    updateAxes(std::max(deltaSeconds, 0.0f));
    ++frame_;
}

// Clears only what belongs to a single frame; held states and contact positions carry over.
void Input::rollFrame() {
    auto clear = [](auto& states) {
        for (State& s : states)
            s.down = s.up = false;
    };
    clear(keys_);
    clear(pointer_);
    clear(mouse_);
    clear(gamepad_);
    mouseDelta_ = {};
    wheel_ = 0;
    // Contacts that ended were readable for the whole previous frame and are dropped only now.
    std::erase_if(touches_, [](const Touch& t) { return !t.active(); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::stationary;
        t.delta = {};
    }
    if (mouseContact_) {
        if (!mouseContact_->active()) {
            mouseContact_.reset();
        } else {
            mouseContact_->phase = TouchPhase::stationary;
            mouseContact_->delta = {};
        }
    }
}

void Input::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::keyDown:
        // press() sets the down edge only if the key was not held, so repeated key-down events
        // give one edge. index() sends an out-of-range code to slot 0, which keeps the access
        // inside the array.
        keys_[index(e.key)].press();
        break;
    case T::keyUp:
        keys_[index(e.key)].release();
        break;
    case T::mouseMove:
        pointerPosition_ = e.position;
        // Several moves can arrive in one frame, so the deltas add up: 3 and then 4 pixels give 7.
        mouseDelta_ = mouseDelta_ + e.delta;
        if (mouseContact_ && mouseContact_->active()) {
            mouseContact_->delta = mouseContact_->delta + (e.position - mouseContact_->position);
            mouseContact_->position = e.position;
            // A contact stays in the began phase for its whole first frame even if it moves, so
            // readers do not miss the start.
            if (mouseContact_->phase != TouchPhase::began) mouseContact_->phase = TouchPhase::moved;
        }
        break;
    case T::mouseButtonDown:
        if (!valid(e.button)) break;
        mouse_[std::size_t(e.button)].press();
        pointer_[std::size_t(e.button)].press();
        pointerPosition_ = e.position;
        // A second press of the primary button while its contact is active keeps that contact,
        // with its start position and owner.
        if (e.button == 0 && !(mouseContact_ && mouseContact_->active())) {
            Touch t;
            t.id = kMouseContactId;
            t.position = t.startPosition = e.position;
            // The owner is settled once, from the start position. Dragging onto or off a control
            // later does not change it.
            t.owner = claimant(e.position);
            mouseContact_ = t;
        }
        break;
    case T::mouseButtonUp:
        if (!valid(e.button)) break;
        mouse_[std::size_t(e.button)].release();
        // While a primary finger is down it still holds pointer button 0, so letting go of the
        // mouse must not release it. touchEnd makes the matching check the other way round.
        if (!(e.button == 0 && primaryTouch_)) pointer_[std::size_t(e.button)].release();
        pointerPosition_ = e.position;
        if (e.button == 0 && mouseContact_ && mouseContact_->active()) {
            mouseContact_->delta = mouseContact_->delta + (e.position - mouseContact_->position);
            mouseContact_->position = e.position;
            mouseContact_->phase = TouchPhase::ended;
        }
        break;
    case T::mouseWheel:
        wheel_ += e.value;
        break;
    case T::gamepadAxis:
        // Clamping would let a NaN through, so non-finite values are turned into 0 first.
        if (e.axis < GamepadAxis::count)
            gamepadAxes_[std::size_t(e.axis)] =
                std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
        break;
    case T::gamepadButtonDown:
        if (e.gamepadButton < GamepadButton::count) gamepad_[std::size_t(e.gamepadButton)].press();
        break;
    case T::gamepadButtonUp:
        if (e.gamepadButton < GamepadButton::count)
            gamepad_[std::size_t(e.gamepadButton)].release();
        break;
    case T::gamepadDisconnected:
        // No release events are relied on after a disconnect. Releasing each button here gives the
        // held ones their up edge and leaves the others unchanged.
        gamepadAxes_.fill(0);
        for (State& b : gamepad_)
            b.release();
        break;
    case T::touchDown:
        touchDown(e.touchId, e.position);
        break;
    case T::touchMove:
        touchMove(e.touchId, e.position);
        break;
    case T::touchUp:
        // The last position has to be recorded first, because touchMove skips a contact that is no
        // longer active.
        touchMove(e.touchId, e.position);
        touchEnd(e.touchId, false);
        break;
    case T::touchCancel:
        touchEnd(e.touchId, true);
        break;
    }
}

void Input::touchDown(int id, Vec2 position) {
    // A finger reported down twice without an up in between: the first one is over.
    touchEnd(id, true);
    Touch t;
    t.id = id;
    t.position = t.startPosition = position;
    t.owner = claimant(position);
    touches_.push_back(t);
    // Only one finger drives the pointer. When it lifts, fingers already down do not take over;
    // the next one to go down does.
    if (simulatePointer_ && !primaryTouch_) {
        primaryTouch_ = id;
        pointer_[0].press();
        pointerPosition_ = position;
    }
}

void Input::touchMove(int id, Vec2 position) {
    for (Touch& t : touches_) {
        // An ended touch stays in the list until the next roll, so the same id can appear twice.
        // The active check keeps updates on the live one.
        if (t.id != id || !t.active()) continue;
        t.delta = t.delta + (position - t.position);
        t.position = position;
        if (t.phase != TouchPhase::began) t.phase = TouchPhase::moved;
        if (primaryTouch_ == id) pointerPosition_ = position;
    }
}

void Input::touchEnd(int id, bool canceled) {
    for (Touch& t : touches_) {
        if (t.id != id || !t.active()) continue;
        t.phase = canceled ? TouchPhase::canceled : TouchPhase::ended;
        if (primaryTouch_ == id) {
            primaryTouch_.reset();
            // A mouse button still held keeps pointer button 0 down after the finger has gone.
            if (!mouse_[0].held) pointer_[0].release();
        }
    }
}

// Picks the control with the highest priority that accepts the point, or null if none does.
// Because of >=, ties go to the control registered last: with priorities 1, 2, 2 the third wins.
const InputControl* Input::claimant(Vec2 point) const {
    const InputControl* best = nullptr;
    for (const InputControl* c : controls_)
        if (c->containsStart(point, screenSize_) &&
            (!best || c->claimPriority() >= best->claimPriority()))
            best = c;
    return best;
}

// The pointer leads into this object's own storage, so it should not be kept past the frame: the
// next beginFrame may remove or shift the contact.
const Touch* Input::contact(int id) const {
    if (id == kMouseContactId) return mouseContact_ ? &*mouseContact_ : nullptr;
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

std::vector<const Touch*> Input::contacts() const {
    std::vector<const Touch*> out;
    if (mouseContact_) out.push_back(&*mouseContact_);
    for (const Touch& t : touches_)
        out.push_back(&t);
    return out;
}

// --- buttons and axes -------------------------------------------------------------------------

bool Input::bindingHeld(const InputBinding& b) const {
    switch (b.kind) {
    case InputBinding::Kind::key:
        // Binding codes are plain integers, so they are range-checked here and a bad one reads as
        // not held, rather than falling back to slot 0 as index() does.
        return b.code >= 0 && b.code < int(KeyCode::count) && keys_[std::size_t(b.code)].held;
    case InputBinding::Kind::mouse:
        // A press that an on-screen control took is the control's, not this button's.
        if (b.code == 0 && mouseContact_ && mouseContact_->owner) return false;
        return valid(b.code) && mouse_[std::size_t(b.code)].held;
    case InputBinding::Kind::gamepad:
        return b.code >= 0 && b.code < int(GamepadButton::count) &&
               gamepad_[std::size_t(b.code)].held;
    }
    return false;
}

bool Input::bindingDown(const InputBinding& b) const {
    switch (b.kind) {
    case InputBinding::Kind::key:
        return b.code >= 0 && b.code < int(KeyCode::count) && keys_[std::size_t(b.code)].down;
    case InputBinding::Kind::mouse:
        if (b.code == 0 && mouseContact_ && mouseContact_->owner) return false;
        return valid(b.code) && mouse_[std::size_t(b.code)].down;
    case InputBinding::Kind::gamepad:
        return b.code >= 0 && b.code < int(GamepadButton::count) &&
               gamepad_[std::size_t(b.code)].down;
    }
    return false;
}

bool Input::bindingUp(const InputBinding& b) const {
    switch (b.kind) {
    case InputBinding::Kind::key:
        return b.code >= 0 && b.code < int(KeyCode::count) && keys_[std::size_t(b.code)].up;
    case InputBinding::Kind::mouse:
        // An ended mouse contact keeps its owner until the next roll, so the release of a claimed
        // press is hidden from the binding as well.
        if (b.code == 0 && mouseContact_ && mouseContact_->owner) return false;
        return valid(b.code) && mouse_[std::size_t(b.code)].up;
    case InputBinding::Kind::gamepad:
        return b.code >= 0 && b.code < int(GamepadButton::count) &&
               gamepad_[std::size_t(b.code)].up;
    }
    return false;
}

void Input::updateButtons() {
    // Several definitions and virtual buttons may share a name. The set makes each name get
    // computed once per frame; a second pass would take the freshly written held state for last
    // frame's and lose the down edge.
    std::set<std::string, std::less<>> names;
    for (const InputButton& b : buttons_)
        names.insert(b.name);
    for (const VirtualButton& v : virtualButtons_)
        names.insert(v.name);

    for (const std::string& name : names) {
        // `repressed`: one source let go and pressed again between two frames (it is held and
        // went both up and down).
        bool held = false, wentDown = false, wentUp = false, repressed = false;
        for (const InputButton& b : buttons_) {
            if (b.name != name) continue;
            for (const InputBinding& binding : b.bindings) {
                const bool h = bindingHeld(binding), d = bindingDown(binding),
                           u = bindingUp(binding);
                held |= h;
                wentDown |= d;
                wentUp |= u;
                // All three must come from the same source. One key going up while another goes
                // down under the same name is not a repress.
                repressed |= h && d && u;
            }
        }
        for (const VirtualButton& v : virtualButtons_) {
            if (v.name != name) continue;
            held |= v.held;
            wentDown |= v.wentDown;
            wentUp |= v.wentUp;
            repressed |= v.held && v.wentDown && v.wentUp;
        }
        State& s = buttonStates_[name];
        const bool wasHeld = s.held;
        // A press and release between two frames shows as both down and up in one frame, and so
        // does a release and press again.
        s.down = (!wasHeld && (held || wentDown)) || (wasHeld && repressed);
        // A tap between frames has wasHeld and held false but both edges set, so down and up are
        // both true. If two keys share the name and one is let go, held stays true and no up is
        // reported until the last one is released.
        s.up = (!held && (wasHeld || (wentDown && wentUp))) || (wasHeld && repressed);
        s.held = held;
    }
    // Cleared here, after use, and not in rollFrame: edges set between frames would otherwise be
    // wiped before anyone read them.
    for (VirtualButton& v : virtualButtons_)
        v.wentDown = v.wentUp = false;
    // An entry orphaned by clearVirtual has now delivered its release and can go. Released entries
    // that still have an owner stay.
    std::erase_if(virtualButtons_, [](const VirtualButton& v) { return !v.held && !v.owner; });
}

void Input::updateAxes(float dt) {
    for (AxisState& a : axes_) {
        const InputAxis& d = a.def;
        const float sign = d.invert ? -1.0f : 1.0f;
        switch (d.source) {
        case InputAxis::Source::buttons: {
            float target = 0;
            // The break makes several held bindings on one side count once, so the target stays
            // within -1 to 1. Holding both sides gives 0, and the axis then falls back by its
            // gravity.
            for (const InputBinding& b : d.positive)
                if (bindingHeld(b)) {
                    target += 1;
                    break;
                }
            for (const InputBinding& b : d.negative)
                if (bindingHeld(b)) {
                    target -= 1;
                    break;
                }
            target *= sign;
            a.raw = target;
            if (target != 0) {
                // With snap, a value on the opposite side restarts from 0. Going from 0.6 towards
                // -1 with sensitivity 3 and a delta of 0.1 gives -0.3; without snap it would be
                // 0.3.
                if (d.snap && a.value * target < 0) a.value = 0;
                a.value =
                    d.sensitivity > 0 ? moveToward(a.value, target, d.sensitivity * dt) : target;
            } else {
                // A gravity of 0 or less drops the axis to 0 at once, just as a sensitivity of 0
                // or less above jumps straight to the target.
                a.value = d.gravity > 0 ? moveToward(a.value, 0, d.gravity * dt) : 0;
            }
            break;
        }
        case InputAxis::Source::mouseX:
            // Not scaled by dt: the delta is already the distance moved in this frame.
            a.value = a.raw = mouseDelta_.x * d.sensitivity * sign;
            break;
        case InputAxis::Source::mouseY:
            a.value = a.raw = mouseDelta_.y * d.sensitivity * sign;
            break;
        case InputAxis::Source::mouseWheel:
            a.value = a.raw = wheel_ * d.sensitivity * sign;
            break;
        case InputAxis::Source::gamepad: {
            float v = d.gamepadAxis < GamepadAxis::count ? gamepadAxes_[std::size_t(d.gamepadAxis)]
                                                         : 0.0f;
            // The upper limit keeps the divisor 1 - dead above zero.
            const float dead = std::clamp(d.dead, 0.0f, 0.99f);
            const float m = std::abs(v);
            // Rescaled past the dead zone so a stick just outside it starts from 0, not 0.19.
            v = m <= dead ? 0.0f : std::copysign((m - dead) / (1 - dead), v);
            // With a dead zone of 0.2, a stick at -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and
            // copysign makes it -0.5 before sensitivity and inversion apply.
            a.value = a.raw = std::clamp(v * d.sensitivity * sign, -1.0f, 1.0f);
            break;
        }
        }
    }
}

// Compares by distance from 0 but returns the signed value: of 0.5 and -0.8 the result is -0.8. On
// a tie the earlier entry stays.
float Input::virtualAxis(std::string_view name) const {
    float best = 0;
    for (const VirtualAxis& v : virtualAxes_)
        if (v.name == name && std::abs(v.value) > std::abs(best)) best = v.value;
    return best;
}

void Input::warnUnknown(std::string_view kind, std::string_view name) const {
    // The kind is part of the key, so an axis and a button with the same unknown name are each
    // logged.
    std::string key = std::string(kind) + ":" + std::string(name);
    if (warned_.insert(key).second) Log::warning("input: no ", kind, " named \"", name, "\"");
}

bool Input::hasAxis(std::string_view name) const {
    for (const AxisState& a : axes_)
        if (a.def.name == name) return true;
    for (const VirtualAxis& v : virtualAxes_)
        if (v.name == name) return true;
    return false;
}

// buttonStates_ is filled only by updateButtons, so the definitions and virtual buttons are
// searched too. That way a name set since the last frame already counts as known.
bool Input::hasButton(std::string_view name) const {
    return buttonStates_.find(name) != buttonStates_.end() ||
           std::any_of(buttons_.begin(), buttons_.end(),
                       [&](const InputButton& b) { return b.name == name; }) ||
           std::any_of(virtualButtons_.begin(), virtualButtons_.end(),
                       [&](const VirtualButton& v) { return v.name == name; });
}

float Input::axis(std::string_view name) const {
    if (!hasAxis(name)) return warnUnknown("axis", name), 0.0f;
    float best = virtualAxis(name);
    for (const AxisState& a : axes_) {
        if (a.def.name != name) continue;
        // Only the reading is cut to 0; the stored value is untouched, so smoothing carries on
        // from it.
        float v = std::abs(a.value) < a.def.dead ? 0.0f : a.value;
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return best;
}

float Input::axisRaw(std::string_view name) const {
    if (!hasAxis(name)) return warnUnknown("axis", name), 0.0f;
    float best = virtualAxis(name);
    for (const AxisState& a : axes_)
        if (a.def.name == name && std::abs(a.raw) > std::abs(best)) best = a.raw;
    return best;
}

bool Input::button(std::string_view name) const {
    auto it = buttonStates_.find(name);
    // A known button that no beginFrame has processed yet reads false without a warning.
    if (it == buttonStates_.end())
        return hasButton(name) ? false : (warnUnknown("button", name), false);
    return it->second.held;
}

bool Input::buttonDown(std::string_view name) const {
    auto it = buttonStates_.find(name);
    if (it == buttonStates_.end())
        return hasButton(name) ? false : (warnUnknown("button", name), false);
    return it->second.down;
}

bool Input::buttonUp(std::string_view name) const {
    auto it = buttonStates_.find(name);
    if (it == buttonStates_.end())
        return hasButton(name) ? false : (warnUnknown("button", name), false);
    return it->second.up;
}

void Input::setVirtualAxis(const void* owner, std::string_view name, float value) {
    // An infinite value would beat every device in the furthest-from-0 comparison.
    if (!std::isfinite(value)) value = 0;
    for (VirtualAxis& v : virtualAxes_)
        if (v.owner == owner && v.name == name) {
            v.value = value;
            return;
        }
    virtualAxes_.push_back({owner, std::string(name), value});
}

void Input::setVirtualButton(const void* owner, std::string_view name, bool held) {
    for (VirtualButton& v : virtualButtons_)
        if (v.owner == owner && v.name == name) {
            // Edges accumulate until the next updateButtons, so a press and release between frames
            // leaves both set and shows up as a tap.
            if (held && !v.held) v.wentDown = true;
            if (!held && v.held) v.wentUp = true;
            v.held = held;
            return;
        }
    VirtualButton v{owner, std::string(name)};
    v.held = held;
    v.wentDown = held;
    virtualButtons_.push_back(std::move(v));
}

// The owner's axis values vanish at once, while its buttons live on without an owner until the
// next updateButtons.
void Input::clearVirtual(const void* owner) {
    std::erase_if(virtualAxes_, [owner](const VirtualAxis& v) { return v.owner == owner; });
    for (VirtualButton& v : virtualButtons_)
        if (v.owner == owner) {
            // Let the button see its release on the next frame, then forget it.
            if (v.held) v.wentUp = true;
            v.held = false;
            v.owner = nullptr;
        }
}

// --- keys by name -----------------------------------------------------------------------------

bool Input::key(std::string_view name) const {
    KeyCode k = keyFromName(name);
    if (k == KeyCode::unknown) return warnUnknown("key", name), false;
    return key(k);
}

bool Input::keyDown(std::string_view name) const {
    KeyCode k = keyFromName(name);
    if (k == KeyCode::unknown) return warnUnknown("key", name), false;
    return keyDown(k);
}

bool Input::keyUp(std::string_view name) const {
    KeyCode k = keyFromName(name);
    if (k == KeyCode::unknown) return warnUnknown("key", name), false;
    return keyUp(k);
}

// Looks at the keyboard only; mouse, gamepad and touches do not count.
bool Input::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const State& s) { return s.held; });
}

bool Input::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const State& s) { return s.down; });
}

// --- controls ---------------------------------------------------------------------------------

void Input::addControl(InputControl& control) {
    // Registering twice would run the control's inputFrame twice per frame.
    if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end())
        controls_.push_back(&control);
}

// Virtual values the control has set are not touched here; clearVirtual removes those.
void Input::removeControl(InputControl& control) {
    std::erase(controls_, &control);
    // Its fingers belong to nobody now; a control made later at the same address must not
    // inherit them.
    for (Touch& t : touches_)
        if (t.owner == &control) t.owner = nullptr;
    // With the owner gone, a primary mouse button still held counts for mouse bindings again from
    // the next beginFrame.
    if (mouseContact_ && mouseContact_->owner == &control) mouseContact_->owner = nullptr;
}

} // namespace engine
