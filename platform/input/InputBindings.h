#pragma once
// What the named axes and buttons are made of. Several axes may share a name (the keyboard's
// "Horizontal" and the gamepad's): the one pushed furthest wins. The defaults:
//   "Horizontal"  A/D, left/right arrows, d-pad; gamepad left stick x
//   "Vertical"    S/W, down/up arrows, d-pad; gamepad left stick y (up positive)
//   "Mouse X"     mouse motion per frame × 0.1;  "Mouse Y" likewise, up positive
//   "Mouse ScrollWheel"  wheel steps × 0.1
//   "Fire1"       J, Space, primary mouse button, gamepad south (A)
//   "Submit"      Enter, gamepad south;  "Cancel" Escape, gamepad east (B)
//   "Menu"        Escape, gamepad start
//   "UiUp", "UiDown", "UiLeft", "UiRight"   arrows, d-pad (focus moves in a panel)
//   "Skill1" to "Skill5"  keys 1-5; gamepad west (X), north (Y), east (B), left and right
//                         shoulders

#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"

#include <string>
#include <vector>

namespace engine {

struct InputBinding {
    enum class Kind { key, mouse, gamepad };
    Kind kind = Kind::key;
    int code = 0; // KeyCode, pointer button, GamepadButton

    static InputBinding of(KeyCode k) { return {Kind::key, int(k)}; }
    static InputBinding mouse(int button) { return {Kind::mouse, button}; }
    static InputBinding of(GamepadButton b) { return {Kind::gamepad, int(b)}; }
};

struct InputAxis {
    enum class Source { buttons, mouseX, mouseY, mouseWheel, gamepad };
    std::string name;
    Source source = Source::buttons;
    std::vector<InputBinding> positive, negative; // Source::buttons
    GamepadAxis gamepadAxis = GamepadAxis::leftX; // Source::gamepad
    // Buttons: units per second toward the pressed direction; 0 or less jumps at once.
    // Analog sources: a multiplier.
    float sensitivity = 3;
    // Buttons: units per second back to 0 once released; 0 or less drops at once.
    float gravity = 3;
    // Values closer to 0 read as 0 (analog values are rescaled beyond it).
    float dead = 0.001f;
    // Buttons: pressing the opposite direction starts from 0 instead of gliding through it.
    bool snap = true;
    bool invert = false;
};

struct InputButton {
    std::string name;
    std::vector<InputBinding> bindings;
};

std::vector<InputAxis> defaultInputAxes();
std::vector<InputButton> defaultInputButtons();

} // namespace engine
