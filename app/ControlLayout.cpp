/*
 * Copies the on-screen rectangle of each control's widget into its touch area, converting from
 * drawable pixels to window points.
 */
#include "app/ControlLayout.h"

#include "platform/core/World.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/RectTransform.h"

namespace app {

namespace {

template <class Control>
void sync(engine::World& world, engine::Vec2 drawable, engine::Vec2 window) {
    // An empty drawable would make the scale below divide by zero.
    if (drawable.x <= 0 || drawable.y <= 0) return;
    float sx = window.x / drawable.x, sy = window.y / drawable.y;
    for (Control* c : world.findComponents<Control>()) {
        auto* rt = c->gameObject().template getComponent<engine::RectTransform>();
        if (!rt) continue;
        engine::Rect r = rt->screenRect(drawable);
        c->area.normalized = false;
        // The rectangle's top edge becomes the area's y. With a 1440 high drawable, a 720 high
        // window, r.y 200 and height 300, it is (1440 - 500) * 0.5 = 470.
        c->area.position = {r.x * sx, (drawable.y - (r.y + r.height)) * sy};
        c->area.size = {r.width * sx, r.height * sy};
    }
}

} // namespace

void syncControlAreas(engine::World& world, engine::Vec2 drawable, engine::Vec2 window) {
    sync<engine::OnScreenJoystick>(world, drawable, window);
    sync<engine::TouchPad>(world, drawable, window);
    sync<engine::OnScreenButton>(world, drawable, window);
}

} // namespace app
