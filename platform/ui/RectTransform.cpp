#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace engine {

Rect RectTransform::unscaledRectIn(const Rect& p) const {
    Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                 aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::rectIn(const Rect& p) const {
    Rect r = unscaledRectIn(p);
    Vec3 s = transform().localScale();
    Vec2 pivotAt{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    Vec2 size{r.width * s.x, r.height * s.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

RectTransform::ScreenPlacement RectTransform::screenPlacement(Vec2 screen) const {
    // Walk up to the canvas, then lay out downwards.
    std::vector<const RectTransform*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* rt = o->getComponent<RectTransform>()) chain.push_back(rt);
        if ((canvas = o->getComponent<Canvas>())) break;
    }
    // Canvas units to screen pixels: p * scale + offset.
    float canvasScale = canvas ? canvas->scaleFactor(screen) : 1.0f;
    Vec2 scale{canvasScale, canvasScale}, offset{0, 0};
    Rect r = canvas ? canvas->canvasRect(screen) : Rect{0, 0, screen.x, screen.y};
    // The canvas object's own rect transform, if any, is the canvas rect itself.
    std::size_t top = chain.size();
    if (canvas && top > 0 && &chain.back()->gameObject() == &canvas->gameObject()) --top;
    for (std::size_t i = top; i-- > 0;) {
        const RectTransform& rt = *chain[i];
        r = rt.unscaledRectIn(r);
        // Its scale about its pivot, composed with everything above it.
        Vec3 s = rt.transform().localScale();
        Vec2 c{r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
        offset = {(c.x * (1 - s.x)) * scale.x + offset.x, (c.y * (1 - s.y)) * scale.y + offset.y};
        scale = {scale.x * s.x, scale.y * s.y};
    }
    Rect out{r.x * scale.x + offset.x, r.y * scale.y + offset.y, r.width * scale.x,
             r.height * scale.y};
    // A mirrored scale turns the rect inside out; keep it a proper rect.
    if (out.width < 0) out = {out.x + out.width, out.y, -out.width, out.height};
    if (out.height < 0) out = {out.x, out.y + out.height, out.width, -out.height};
    return {out, {std::fabs(scale.x), std::fabs(scale.y)}};
}

Rect RectTransform::screenRect(Vec2 screen) const {
    return screenPlacement(screen).rect;
}

} // namespace engine
