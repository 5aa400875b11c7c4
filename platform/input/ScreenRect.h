#pragma once
// An area of the screen for an on-screen control: in pixels, or as fractions of the screen's
// width and height so it follows the window's size. The origin is the top-left corner, y down.
// Later a UI widget's rectangle can be assigned here each frame.

#include "platform/core/Math.h"

namespace engine {

struct ScreenRect {
    Vec2 position; // top-left corner
    Vec2 size;
    bool normalized = false;

    // The rectangle in pixels on a screen of `screen` pixels.
    ScreenRect inPixels(Vec2 screen) const;
    bool contains(Vec2 point, Vec2 screen) const;
    Vec2 center(Vec2 screen) const;
};

} // namespace engine
