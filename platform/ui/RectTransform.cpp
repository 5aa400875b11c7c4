#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

#include <vector>

namespace engine {

Rect RectTransform::rectIn(const Rect& p) const {
    Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                 aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    Vec3 s = transform().localScale();
    size = {size.x * s.x, size.y * s.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

Rect RectTransform::screenRect(Vec2 screen) const {
    // Walk up to the canvas, then lay out downwards.
    std::vector<const RectTransform*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* rt = o->getComponent<RectTransform>()) chain.push_back(rt);
        if ((canvas = o->getComponent<Canvas>())) break;
    }
    float scale = canvas ? canvas->scaleFactor(screen) : 1.0f;
    Rect r = canvas ? canvas->canvasRect(screen) : Rect{0, 0, screen.x, screen.y};
    // The canvas object's own rect transform, if any, is the canvas rect itself.
    std::size_t top = chain.size();
    if (canvas && top > 0 && &chain.back()->gameObject() == &canvas->gameObject()) --top;
    for (std::size_t i = top; i-- > 0;)
        r = chain[i]->rectIn(r);
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

} // namespace engine
