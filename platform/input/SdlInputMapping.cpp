/*
 * Translates one SDL event into at most one engine input event and keeps no state between calls.
 * inputEventFromSdl switches on the event type and asks the key, button and axis lookups for the
 * engine's own value. A lookup without a match answers unknown, nullopt or -1, and the event is
 * then dropped by returning nullopt. Adding a key or button therefore means extending its lookup;
 * the event switch needs no change.
 */
#include "platform/input/SdlInputMapping.h"

#include <algorithm>

namespace engine {

// Runs of neighbouring keys are mapped by their distance from the first one, and the rest through
// the switch. SDLK_c is SDLK_a + 2, so it becomes KeyCode::a + 2. This needs the KeyCode letters,
// digits and function keys to stand in the same unbroken order as SDL's; inserting an enumerator
// inside a run would shift the keys after it.
KeyCode keyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::a) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::digit0) + (key - SDLK_0));
    // SDL orders the keypad 1 to 9 and then 0, so this run starts at digit1 and SDLK_KP_0 has its
    // own case below. SDLK_KP_3 lies 2 after SDLK_KP_1 and gives digit1 + 2, the same code as the
    // 3 in the top row.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return KeyCode(int(KeyCode::digit1) + (key - SDLK_KP_1));
    // Function keys above F12 fall through to the switch and come out as unknown.
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::f1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_KP_0:
        return KeyCode::digit0;
    case SDLK_SPACE:
        return KeyCode::space;
    case SDLK_RETURN:
    // Both enter keys give one code, so a listener cannot tell them apart.
    case SDLK_KP_ENTER:
        return KeyCode::enter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::escape; // a phone's back button opens the menu too
    case SDLK_TAB:
        return KeyCode::tab;
    case SDLK_BACKSPACE:
        return KeyCode::backspace;
    case SDLK_DELETE:
        return KeyCode::deleteKey;
    case SDLK_INSERT:
        return KeyCode::insert;
    case SDLK_HOME:
        return KeyCode::home;
    case SDLK_END:
        return KeyCode::end;
    case SDLK_PAGEUP:
        return KeyCode::pageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::pageDown;
    case SDLK_LEFT:
        return KeyCode::left;
    case SDLK_RIGHT:
        return KeyCode::right;
    case SDLK_UP:
        return KeyCode::up;
    case SDLK_DOWN:
        return KeyCode::down;
    case SDLK_LSHIFT:
        return KeyCode::leftShift;
    case SDLK_RSHIFT:
        return KeyCode::rightShift;
    case SDLK_LCTRL:
        return KeyCode::leftControl;
    case SDLK_RCTRL:
        return KeyCode::rightControl;
    case SDLK_LALT:
        return KeyCode::leftAlt;
    case SDLK_RALT:
        return KeyCode::rightAlt;
    case SDLK_MINUS:
        return KeyCode::minus;
    case SDLK_EQUALS:
        return KeyCode::equals;
    case SDLK_LEFTBRACKET:
        return KeyCode::leftBracket;
    case SDLK_RIGHTBRACKET:
        return KeyCode::rightBracket;
    case SDLK_SEMICOLON:
        return KeyCode::semicolon;
    case SDLK_QUOTE:
        return KeyCode::quote;
    case SDLK_COMMA:
        return KeyCode::comma;
    case SDLK_PERIOD:
        return KeyCode::period;
    case SDLK_SLASH:
        return KeyCode::slash;
    case SDLK_BACKSLASH:
        return KeyCode::backslash;
    case SDLK_BACKQUOTE:
        return KeyCode::backquote;
    // Callers must check for unknown before using the code, as inputEventFromSdl does.
    default:
        return KeyCode::unknown;
    }
}

// SDL names the face buttons by letter, the engine by place: A is the lower one, hence south.
// Buttons without a case, such as paddles, give nullopt.
std::optional<GamepadButton> gamepadButtonFromSdl(Uint8 button) {
    switch (SDL_GameControllerButton(button)) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::south;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::east;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::west;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::north;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::leftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::rightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::leftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::rightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::dpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::dpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::dpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::dpadRight;
    default:
        return std::nullopt;
    }
}

// Only the axis is named here. Its value is scaled in inputEventFromSdl and keeps SDL's sign, so a
// stick pushed down is positive.
std::optional<GamepadAxis> gamepadAxisFromSdl(Uint8 axis) {
    switch (SDL_GameControllerAxis(axis)) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::leftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::leftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::rightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::rightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::leftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::rightTrigger;
    default:
        return std::nullopt;
    }
}

// SDL counts left 1, middle 2, right 3, while the engine puts the right button before the middle
// one. The numbers therefore cannot be had by subtracting 1: right goes from 3 to 1 and middle
// stays 2. Any other button gives -1.
int pointerButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

namespace {
// Finger ids are only told apart; keep them non-negative so none is the mouse contact's -1.
int fingerId(SDL_FingerID id) {
    // SDL's finger ids are 64 bits wide. Keeping the low 31 bits makes the value fit an int with
    // its sign bit clear: 5 stays 5, and -1 would become 2147483647.
    return int(id & 0x7fffffff);
}
} // namespace

// `windowSize` must be in the units of SDL's mouse coordinates, because mouse positions are passed
// on unscaled and fingers have to land in the same space.
std::optional<InputEvent> inputEventFromSdl(const SDL_Event& e, Vec2 windowSize) {
    // A finger at x = 0.25 in a window 1280 wide lands at 320.
    auto finger = [&](float x, float y) { return Vec2{x * windowSize.x, y * windowSize.y}; };
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return std::nullopt;
        KeyCode k = keyFromSdl(e.key.keysym.sym);
        // Dropping unmapped keys keeps them from all acting as one shared "unknown" key.
        if (k == KeyCode::unknown) return std::nullopt;
        return e.type == SDL_KEYDOWN ? InputEvent::keyPressed(k) : InputEvent::keyReleased(k);
    }
    case SDL_MOUSEMOTION:
        // Mouse events made from touches carry this id in `which`. The button and wheel cases need
        // the same test, or a finger would count twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return InputEvent::mouseMoved({float(e.motion.x), float(e.motion.y)},
                                      {float(e.motion.xrel), float(e.motion.yrel)});
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        int b = pointerButtonFromSdl(e.button.button);
        // 0 is the primary button, so only negative values mean "none".
        if (b < 0) return std::nullopt;
        Vec2 at{float(e.button.x), float(e.button.y)};
        return e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mousePressed(b, at)
                                             : InputEvent::mouseReleased(b, at);
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        // preciseY keeps the fractions of a step that trackpads and fine wheels report. Sideways
        // scrolling is not passed on.
        float steps = e.wheel.preciseY;
        // With a flipped direction SDL reports the opposite sign, so 1.5 becomes -1.5 and the
        // result no longer depends on that setting.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        return InputEvent::wheel(steps);
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto a = gamepadAxisFromSdl(e.caxis.axis);
        if (!a) return std::nullopt;
        // The raw value runs from -32768 to 32767, one step further on the negative side. Dividing
        // each side by its own limit makes both ends reach exactly 1 in size: 32767 gives 1,
        // -32768 gives -1, -16384 gives -0.5, and rest stays 0. No dead zone is applied here.
        float v = e.caxis.value >= 0 ? e.caxis.value / 32767.0f : e.caxis.value / 32768.0f;
        return InputEvent::gamepadAxisMoved(*a, std::clamp(v, -1.0f, 1.0f));
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto b = gamepadButtonFromSdl(e.cbutton.button);
        if (!b) return std::nullopt;
        return e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::gamepadPressed(*b)
                                                  : InputEvent::gamepadReleased(*b);
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // Like the axis and button events above, this one carries no controller id, so the
        // receiver sees a single gamepad.
        return InputEvent::gamepadLost();
    case SDL_FINGERDOWN:
        // All three finger cases go through fingerId, so a touch keeps one id from beginning to
        // end.
        return InputEvent::touchBegan(fingerId(e.tfinger.fingerId),
                                      finger(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERMOTION:
        return InputEvent::touchMoved(fingerId(e.tfinger.fingerId),
                                      finger(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERUP:
        return InputEvent::touchEnded(fingerId(e.tfinger.fingerId),
                                      finger(e.tfinger.x, e.tfinger.y));
    default:
        // Window, text and quit events end up here too, so the caller has to handle those itself.
        return std::nullopt;
    }
}

} // namespace engine
