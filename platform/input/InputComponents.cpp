/*
 * Tells the component registry which on-screen controls exist and which of their members can be
 * set by name, each with a help text. Every entry pairs a string with a member pointer, so
 * renaming the C++ member is harmless to scene files while changing the string is not.
 * ScreenRectField.h has to be included here because it supplies the codec for the area fields.
 */
#include "platform/input/InputComponents.h"

#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/ScreenRectField.h"
#include "platform/input/TouchPad.h"

namespace engine {

void registerInputComponents(ComponentRegistry& registry) {
    // A deadZone of 0.1 on a stick with a 100 pixel radius makes drags under 10 pixels read as 0.
    registry.add<OnScreenJoystick>("OnScreenJoystick")
        .field("area", &OnScreenJoystick::area,
               "Screen area; the stick is the largest circle inside it.")
        .field("deadZone", &OnScreenJoystick::deadZone,
               "Drags shorter than this fraction of the radius read as 0.")
        .field("feedAxes", &OnScreenJoystick::feedAxes,
               "Also drives the named axes, as the keyboard and gamepad do.")
        .field("horizontalAxisName", &OnScreenJoystick::horizontalAxisName,
               "Axis fed with the horizontal value (right positive).")
        .field("verticalAxisName", &OnScreenJoystick::verticalAxisName,
               "Axis fed with the vertical value (up positive).");
    registry.add<TouchPad>("TouchPad")
        .field("area", &TouchPad::area, "Screen area whose drags the pad reads.")
        .field("horizontalSensitivity", &TouchPad::horizontalSensitivity,
               "Multiplier of sideways drags (the settings panel's pad sensitivity).")
        .field("verticalSensitivity", &TouchPad::verticalSensitivity,
               "Multiplier of up and down drags.")
        .field("unitsPerPixel", &TouchPad::unitsPerPixel,
               "Axis units per pixel of drag before sensitivity; 0.1 matches the mouse axes.")
        .field("horizontalAxisName", &TouchPad::horizontalAxisName,
               "Axis fed with the sideways drag (right positive).")
        .field("verticalAxisName", &TouchPad::verticalAxisName,
               "Axis fed with the up and down drag (up positive).");
    // The buttonName text should match a named button, such as those listed in
    // defaultInputButtons.
    registry.add<OnScreenButton>("OnScreenButton")
        .field("area", &OnScreenButton::area, "Screen area of the button.")
        .field("buttonName", &OnScreenButton::buttonName,
               "Named button held while a finger is on it (\"Fire1\").");
}

} // namespace engine
