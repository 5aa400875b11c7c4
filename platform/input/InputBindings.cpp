/*
 * Builds the two default tables that tie axis and button names to keys, mouse and gamepad inputs.
 * Two small helpers fill an axis entry, one for digital bindings and one for analog sources, and
 * the table functions list the results. Each call returns a fresh vector, so a caller can edit its
 * copy without changing the defaults.
 */
#include "platform/input/InputBindings.h"

namespace engine {

namespace {

// Leaves source, sensitivity, gravity, dead and snap at the struct's defaults, so these axes ramp:
// at 3 units per second a held key takes a third of a second to go from 0 to 1.
InputAxis keys(std::string name, std::vector<InputBinding> positive,
               std::vector<InputBinding> negative) {
    InputAxis a;
    a.name = std::move(name);
    a.positive = std::move(positive);
    a.negative = std::move(negative);
    return a;
}

// Only gamepad sources use the axis argument; mouse entries leave it at its default.
InputAxis analog(std::string name, InputAxis::Source source, float sensitivity, float dead,
                 bool invert, GamepadAxis axis = GamepadAxis::leftX) {
    InputAxis a;
    a.name = std::move(name);
    a.source = source;
    a.gamepadAxis = axis;
    a.sensitivity = sensitivity;
    // Gravity and snap describe how button axes glide, so both are switched off for analog input.
    a.gravity = 0;
    a.dead = dead;
    a.snap = false;
    a.invert = invert;
    return a;
}

} // namespace

std::vector<InputAxis> defaultInputAxes() {
    using B = InputBinding;
    using S = InputAxis::Source;
    return {
        keys("Horizontal",
             {B::of(KeyCode::d), B::of(KeyCode::right), B::of(GamepadButton::dpadRight)},
             {B::of(KeyCode::a), B::of(KeyCode::left), B::of(GamepadButton::dpadLeft)}),
        keys("Vertical", {B::of(KeyCode::w), B::of(KeyCode::up), B::of(GamepadButton::dpadUp)},
             {B::of(KeyCode::s), B::of(KeyCode::down), B::of(GamepadButton::dpadDown)}),
        analog("Horizontal", S::gamepad, 1, 0.19f, false, GamepadAxis::leftX),
        // Sticks report down as positive; the game's "Vertical" is up.
        analog("Vertical", S::gamepad, 1, 0.19f, true, GamepadAxis::leftY),
        analog("Mouse X", S::mouseX, 0.1f, 0, false),
        // Screen y grows downwards; moving the mouse up reads positive.
        analog("Mouse Y", S::mouseY, 0.1f, 0, true),
        analog("Mouse ScrollWheel", S::mouseWheel, 0.1f, 0, false),
    };
}

// Names may share a binding: Escape is in both "Cancel" and "Menu", and gamepad east is in both
// "Cancel" and "Skill3".
std::vector<InputButton> defaultInputButtons() {
    using B = InputBinding;
    return {
        {"Fire1",
         {B::of(KeyCode::j), B::of(KeyCode::space), B::mouse(0), B::of(GamepadButton::south)}},
        {"Submit", {B::of(KeyCode::enter), B::of(GamepadButton::south)}},
        {"Cancel", {B::of(KeyCode::escape), B::of(GamepadButton::east)}},
        {"Menu", {B::of(KeyCode::escape), B::of(GamepadButton::start)}},
        {"UiUp", {B::of(KeyCode::up), B::of(GamepadButton::dpadUp)}},
        {"UiDown", {B::of(KeyCode::down), B::of(GamepadButton::dpadDown)}},
        {"UiLeft", {B::of(KeyCode::left), B::of(GamepadButton::dpadLeft)}},
        {"UiRight", {B::of(KeyCode::right), B::of(GamepadButton::dpadRight)}},
        {"Skill1", {B::of(KeyCode::digit1), B::of(GamepadButton::west)}},
        {"Skill2", {B::of(KeyCode::digit2), B::of(GamepadButton::north)}},
        {"Skill3", {B::of(KeyCode::digit3), B::of(GamepadButton::east)}},
        {"Skill4", {B::of(KeyCode::digit4), B::of(GamepadButton::leftShoulder)}},
        {"Skill5", {B::of(KeyCode::digit5), B::of(GamepadButton::rightShoulder)}},
    };
}

} // namespace engine
