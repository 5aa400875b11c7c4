#pragma once
// The root of a user interface: scales its widgets from a reference resolution to the screen.
// Canvas units are reference pixels; the canvas covers the whole screen.

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    // 0 scales with the width, 1 with the height, between blends the two (in log space).
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0; // higher canvases draw over lower ones

    // Screen pixels per canvas unit for a screen of this size.
    float scaleFactor(Vec2 screen) const;
    // The canvas's own rect, in canvas units, for a screen of this size.
    Rect canvasRect(Vec2 screen) const;
};

} // namespace engine
