#pragma once
// On-screen controls drawn as interface widgets: a stick, pad or button whose object also has a
// RectTransform takes its touch area from the widget every frame, so the place the player sees
// is the place that answers. The interface lays out in drawable pixels with y up; touches come
// in window points with y down.

#include "platform/core/Math.h"

namespace engine {
class World;
}

namespace app {

void syncControlAreas(engine::World& world, engine::Vec2 drawableSize, engine::Vec2 windowSize);

} // namespace app
