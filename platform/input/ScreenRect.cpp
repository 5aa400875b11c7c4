/*
 * Resolves an area to pixels first, then tests or measures it, so both unit systems share the same
 * code.
 */
#include "platform/input/ScreenRect.h"

namespace engine {

ScreenRect ScreenRect::inPixels(Vec2 screen) const {
    if (!normalized) return *this;
    return {{position.x * screen.x, position.y * screen.y}, {size.x * screen.x, size.y * screen.y}};
}

bool ScreenRect::contains(Vec2 point, Vec2 screen) const {
    ScreenRect r = inPixels(screen);
    // Right and bottom edges are excluded, so adjoining areas never both contain a point.
    return point.x >= r.position.x && point.y >= r.position.y &&
           point.x < r.position.x + r.size.x && point.y < r.position.y + r.size.y;
}

Vec2 ScreenRect::center(Vec2 screen) const {
    ScreenRect r = inPixels(screen);
    return r.position + r.size * 0.5f;
}

} // namespace engine
