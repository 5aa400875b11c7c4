#pragma once
// The player's input for one frame: named axes and buttons, keys, pointer, touches, gamepad.
//
// The app owns an Input and makes it current; game components reach it through
// Input::current(). Each frame the window layer feeds what the devices reported, then calls
// beginFrame(dt) before the world steps:
//
//   for (SDL_Event e; SDL_PollEvent(&e);) if (auto ev = inputEventFromSdl(e, size))
//   input.feed(*ev); input.beginFrame(dt); world.step(dt);
//
// Fed events wait until beginFrame, which rolls the "went down / went up this frame" states,
// applies the events in order, lets the on-screen controls read their touches, and moves the
// smoothed axes on by dt. Everything read during the frame is therefore stable for the frame.
//
// Touches act as the primary pointer button too (the first finger down is pointer 0 and the
// pointer position), so code written for a mouse works on a touch screen. They do not move the
// "Mouse X"/"Mouse Y" axes: on a touch screen those come from a touch pad control.

#include "platform/core/Math.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputControl;

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input game code reads: the one set with setCurrent, else a process-wide one that
    // nothing feeds (every axis 0, no key held).
    static Input& current();
    static void setCurrent(Input* input);

    // Back to the start: nothing held, no touches, no pending events, default axes and buttons.
    // Registered controls stay registered (and see their touches gone).
    void reset();

    // --- feeding -----------------------------------------------------------------------------
    void feed(const InputEvent& event);
    void beginFrame(float deltaSeconds);
    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    Vec2 screenSize() const { return screenSize_; }
    // With true (the default) touches act as pointer button 0.
    void setSimulatePointerWithTouches(bool on) { simulatePointer_ = on; }

    // --- named axes and buttons ------------------------------------------------------------
    // The axis value, smoothed for keys; -1..1 for keys and sticks, unbounded for the mouse.
    // An unknown name reads 0 (and is logged once).
    float axis(std::string_view name) const;
    // Without smoothing: keys give -1, 0 or 1.
    float axisRaw(std::string_view name) const;
    bool button(std::string_view name) const;     // held this frame
    bool buttonDown(std::string_view name) const; // went down this frame
    bool buttonUp(std::string_view name) const;   // went up this frame
    bool hasAxis(std::string_view name) const;
    bool hasButton(std::string_view name) const;

    void setAxes(std::vector<InputAxis> axes);
    void setButtons(std::vector<InputButton> buttons);
    const std::vector<InputButton>& buttons() const { return buttons_; }

    // Values that on-screen controls (or a UI widget) give named axes and buttons, per owner.
    // An axis reads the value pushed furthest from 0 among its devices and these. Virtual
    // buttons count from the next beginFrame.
    void setVirtualAxis(const void* owner, std::string_view name, float value);
    void setVirtualButton(const void* owner, std::string_view name, bool held);
    void clearVirtual(const void* owner);

    // --- keys ------------------------------------------------------------------------------
    bool key(KeyCode k) const { return keys_[index(k)].held; }
    bool keyDown(KeyCode k) const { return keys_[index(k)].down; }
    bool keyUp(KeyCode k) const { return keys_[index(k)].up; }
    // By name: "1", "escape", "space" (see keyFromName). An unknown name reads false.
    bool key(std::string_view name) const;
    bool keyDown(std::string_view name) const;
    bool keyUp(std::string_view name) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // --- pointer ---------------------------------------------------------------------------
    // Button 0 primary, 1 secondary, 2 middle; touches hold button 0 (see above).
    bool pointerButton(int b) const { return valid(b) && pointer_[std::size_t(b)].held; }
    bool pointerButtonDown(int b) const { return valid(b) && pointer_[std::size_t(b)].down; }
    bool pointerButtonUp(int b) const { return valid(b) && pointer_[std::size_t(b)].up; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    Vec2 mouseDelta() const { return mouseDelta_; } // pixels this frame, y down
    float mouseWheel() const { return wheel_; }     // steps this frame

    // --- touches ---------------------------------------------------------------------------
    // Fingers on the screen this frame, in the order they went down. Ended ones stay for the
    // frame they ended in.
    const std::vector<Touch>& touches() const { return touches_; }
    std::size_t touchCount() const { return touches_.size(); }
    // A finger, or the mouse contact (kMouseContactId) while the primary button is held.
    const Touch* contact(int id) const;
    std::vector<const Touch*> contacts() const;

    // --- gamepad ---------------------------------------------------------------------------
    float gamepadAxis(GamepadAxis a) const { return gamepadAxes_[std::size_t(a)]; }
    bool gamepadButton(GamepadButton b) const { return gamepad_[std::size_t(b)].held; }
    bool gamepadButtonDown(GamepadButton b) const { return gamepad_[std::size_t(b)].down; }
    bool gamepadButtonUp(GamepadButton b) const { return gamepad_[std::size_t(b)].up; }

    // --- on-screen controls ----------------------------------------------------------------
    void addControl(InputControl& control);
    void removeControl(InputControl& control);

    std::int64_t frameCount() const { return frame_; }

private:
    struct State {
        bool held = false, down = false, up = false;
        void press() {
            if (!held) down = true;
            held = true;
        }
        void release() {
            if (held) up = true;
            held = false;
        }
    };
    struct AxisState {
        InputAxis def;
        float value = 0;
        float raw = 0;
    };
    struct VirtualAxis {
        const void* owner;
        std::string name;
        float value;
    };
    struct VirtualButton {
        const void* owner;
        std::string name;
        bool held = false;
        bool wentDown = false, wentUp = false;
    };

    static std::size_t index(KeyCode k) {
        auto i = std::size_t(k);
        return i < std::size_t(KeyCode::count) ? i : 0;
    }
    static bool valid(int pointerButton) {
        return pointerButton >= 0 && pointerButton < kPointerButtonCount;
    }
    void rollFrame();
    void apply(const InputEvent& e);
    void touchDown(int id, Vec2 position);
    void touchMove(int id, Vec2 position);
    void touchEnd(int id, bool canceled);
    const InputControl* claimant(Vec2 point) const;
    bool bindingHeld(const InputBinding& b) const;
    bool bindingDown(const InputBinding& b) const;
    bool bindingUp(const InputBinding& b) const;
    void updateButtons();
    void updateAxes(float dt);
    float virtualAxis(std::string_view name) const;
    void warnUnknown(std::string_view kind, std::string_view name) const;

    std::vector<InputEvent> pending_;
    std::array<State, std::size_t(KeyCode::count)> keys_{};
    std::array<State, kPointerButtonCount> pointer_{};
    std::array<State, kPointerButtonCount> mouse_{}; // the mouse alone, without touches
    std::array<State, std::size_t(GamepadButton::count)> gamepad_{};
    std::array<float, std::size_t(GamepadAxis::count)> gamepadAxes_{};
    Vec2 pointerPosition_;
    Vec2 mouseDelta_;
    float wheel_ = 0;
    std::vector<Touch> touches_;
    std::optional<Touch> mouseContact_;
    std::optional<int> primaryTouch_;
    bool simulatePointer_ = true;
    Vec2 screenSize_{1280, 720};

    std::vector<AxisState> axes_;
    std::vector<InputButton> buttons_;
    std::map<std::string, State, std::less<>> buttonStates_; // defined and virtual buttons
    std::vector<VirtualAxis> virtualAxes_;
    std::vector<VirtualButton> virtualButtons_;
    std::vector<InputControl*> controls_;
    std::int64_t frame_ = 0;
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace engine
