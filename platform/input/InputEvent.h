#pragma once
// One thing that happened on an input device, in device-neutral terms. The window layer turns
// SDL's events into these (SdlInputMapping.h); tests build them directly. Positions are pixels
// from the top-left corner of the window, y down.

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace engine {

enum class GamepadAxis { leftX, leftY, rightX, rightY, leftTrigger, rightTrigger, count };

// Face buttons by position, so "south" is A on one pad and cross on another.
enum class GamepadButton {
    south,
    east,
    west,
    north,
    back,
    guide,
    start,
    leftStick,
    rightStick,
    leftShoulder,
    rightShoulder,
    dpadUp,
    dpadDown,
    dpadLeft,
    dpadRight,
    count
};

// Pointer (mouse) buttons: 0 primary, 1 secondary, 2 middle.
inline constexpr int kPointerButtonCount = 5;

struct InputEvent {
    enum class Type {
        keyDown,
        keyUp,
        mouseMove,
        mouseButtonDown,
        mouseButtonUp,
        mouseWheel,
        gamepadAxis,
        gamepadButtonDown,
        gamepadButtonUp,
        gamepadDisconnected,
        touchDown,
        touchMove,
        touchUp,
        touchCancel,
    };

    Type type = Type::keyDown;
    KeyCode key = KeyCode::unknown;
    int button = 0; // pointer button
    GamepadAxis axis = GamepadAxis::leftX;
    GamepadButton gamepadButton = GamepadButton::south;
    float value = 0; // gamepad axis -1..1 (sticks: right and down positive; triggers 0..1),
                     // wheel steps (away from the player positive)
    Vec2 position;   // mouse and touch, pixels
    Vec2 delta;      // mouse motion since the last motion event, pixels
    int touchId = 0;

    static InputEvent keyPressed(KeyCode k) { return {.type = Type::keyDown, .key = k}; }
    static InputEvent keyReleased(KeyCode k) { return {.type = Type::keyUp, .key = k}; }
    static InputEvent mouseMoved(Vec2 position, Vec2 delta) {
        return {.type = Type::mouseMove, .position = position, .delta = delta};
    }
    static InputEvent mousePressed(int button, Vec2 position) {
        return {.type = Type::mouseButtonDown, .button = button, .position = position};
    }
    static InputEvent mouseReleased(int button, Vec2 position) {
        return {.type = Type::mouseButtonUp, .button = button, .position = position};
    }
    static InputEvent wheel(float steps) { return {.type = Type::mouseWheel, .value = steps}; }
    static InputEvent gamepadAxisMoved(GamepadAxis a, float value) {
        return {.type = Type::gamepadAxis, .axis = a, .value = value};
    }
    static InputEvent gamepadPressed(GamepadButton b) {
        return {.type = Type::gamepadButtonDown, .gamepadButton = b};
    }
    static InputEvent gamepadReleased(GamepadButton b) {
        return {.type = Type::gamepadButtonUp, .gamepadButton = b};
    }
    // The pad went away: its sticks rest and its buttons are let go.
    static InputEvent gamepadLost() { return {.type = Type::gamepadDisconnected}; }
    static InputEvent touchBegan(int id, Vec2 position) {
        return {.type = Type::touchDown, .position = position, .touchId = id};
    }
    static InputEvent touchMoved(int id, Vec2 position) {
        return {.type = Type::touchMove, .position = position, .touchId = id};
    }
    static InputEvent touchEnded(int id, Vec2 position) {
        return {.type = Type::touchUp, .position = position, .touchId = id};
    }
    static InputEvent touchCanceled(int id) { return {.type = Type::touchCancel, .touchId = id}; }
};

} // namespace engine
