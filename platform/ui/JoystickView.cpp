/*
 * Each late update gives the stick the widget's placed rect as its touch area, in screen pixels,
 * then moves the knob by the stick's offset. Without a knob the area is still updated.
 */
#include "platform/ui/JoystickView.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void JoystickView::lateUpdate() {
    OnScreenJoystick* s = stick.get();
    const RectTransform* rect = gameObject().getComponent<RectTransform>();
    if (!s || !rect) return;
    const Vec2 screen = Input::current().screenSize();
    const RectTransform::ScreenPlacement placed = rect->screenPlacement(screen);
    // The widget's rect is bottom-up; the stick's area is top-down, as touches are.
    s->area.normalized = false;
    // On a 720-pixel-high screen, a rect at y 20 and 200 high gets its top at 500.
    s->area.position = {placed.rect.x, screen.y - (placed.rect.y + placed.rect.height)};
    s->area.size = {placed.rect.width, placed.rect.height};
    if (RectTransform* k = knob.get()) {
        const Vec2 offset = s->knobOffset();
        const Vec2 perUnit = placed.pixelsPerUnit;
        // Pixels become canvas units, with y flipped to point up; a zero scale centres that axis.
        k->anchoredPosition = {perUnit.x > 0 ? offset.x / perUnit.x : 0,
                               perUnit.y > 0 ? -offset.y / perUnit.y : 0};
    }
}

} // namespace engine
