/*
 * Turns a screen size into the canvas scale, and that scale into the canvas's rect in its own
 * units.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scaleFactor(Vec2 screen) const {
    // Keeps zero out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    float ratioW = screen.x / referenceResolution.x;
    float ratioH = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::expand:
        return std::min(ratioW, ratioH);
    case ScreenMatchMode::shrink:
        return std::max(ratioW, ratioH);
    case ScreenMatchMode::matchWidthOrHeight:
        break;
    }
    // Ratios 2 and 0.5 blended halfway give logs 1 and -1, so scale 1; a plain average gives 1.25.
    float logW = std::log2(ratioW);
    float logH = std::log2(ratioH);
    return std::exp2(lerp(logW, logH, clamp01(matchWidthOrHeight)));
}

Rect Canvas::canvasRect(Vec2 screen) const {
    float s = scaleFactor(screen);
    return {0, 0, screen.x / s, screen.y / s};
}

} // namespace engine
