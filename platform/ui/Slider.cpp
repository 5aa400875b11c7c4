/*
 * Holds a ranged value and mirrors it onto the anchors of the fill and the handle. A drag becomes
 * a share of the slider's rect, which setNormalizedValue maps onto the range and passes to
 * setValue; that clamps, stores, redraws and then raises the event. setValueWithoutNotify takes
 * the same path without the event.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace engine {

float Slider::clampValue(float v) const {
    // The bounds are ordered first because minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    float c = clampValue(v);
    // The clamped value is compared, so dragging past an end, or within one whole number, raises
    // nothing.
    if (c == value_) return;
    value_ = c;
    updateVisuals();
    onValueChanged.raise(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    // A reversed range works too, as both differences turn negative: from 10 to 0, a value of 4
    // gives -6 / -10 = 0.6.
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * clamp01(t));
}

void Slider::dragTo(Vec2 p, Vec2 screen) {
    if (!interactable) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect(screen);
    float t = 0;
    switch (direction) {
    case SliderDirection::leftToRight:
        t = r.width > 0 ? (p.x - r.x) / r.width : 0;
        break;
    case SliderDirection::rightToLeft:
        t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0;
        break;
    case SliderDirection::bottomToTop:
        t = r.height > 0 ? (p.y - r.y) / r.height : 0;
        break;
    case SliderDirection::topToBottom:
        t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0;
        break;
    }
    setNormalizedValue(t);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool horizontal =
        direction == SliderDirection::leftToRight || direction == SliderDirection::rightToLeft;
    bool reversed =
        direction == SliderDirection::rightToLeft || direction == SliderDirection::topToBottom;
    int axis = horizontal ? 0 : 1;
    auto set = [](Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; };
    // The fill spans from the starting edge to the value, while both handle anchors meet at the
    // value. With topToBottom and t = 0.3 the fill runs from 0.7 to 1 and the handle sits at 0.7;
    // the other axis keeps its anchors.
    if (RectTransform* fill = fillRect.get()) {
        Vec2 aMin = fill->anchorMin, aMax = fill->anchorMax;
        set(aMin, axis, reversed ? 1 - t : 0);
        set(aMax, axis, reversed ? 1 : t);
        fill->anchorMin = aMin;
        fill->anchorMax = aMax;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 aMin = handle->anchorMin, aMax = handle->anchorMax;
        float at = reversed ? 1 - t : t;
        set(aMin, axis, at);
        set(aMax, axis, at);
        handle->anchorMin = aMin;
        handle->anchorMax = aMax;
    }
}

} // namespace engine
