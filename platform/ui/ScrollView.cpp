#include "platform/ui/ScrollView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void ScrollView::onCreate() {
    if (!content)
        if (GameObject* holder = gameObject().child(0))
            content = holder->getComponent<RectTransform>();
    layout();
}

RectTransform* ScrollView::viewport() const {
    return gameObject().getComponent<RectTransform>();
}

float ScrollView::viewportHeight() const {
    RectTransform* view = viewport();
    if (!view) return 0;
    // In canvas units: the same for every screen unless the viewport stretches with a canvas of
    // another shape, so the last screen the interface was laid out for serves.
    RectTransform::ScreenPlacement v = view->screenPlacement(screen_);
    return v.pixelsPerUnit.y > 0 ? v.rect.height / v.pixelsPerUnit.y : v.rect.height;
}

float ScrollView::maxPosition() const {
    return std::max(0.0f, contentHeight_ - viewportHeight());
}

void ScrollView::setPosition(float units) {
    position_ = std::clamp(units, 0.0f, maxPosition());
    if (RectTransform* c = content.get()) c->anchoredPosition.y = position_;
    placeHandle();
}

void ScrollView::layout() {
    RectTransform* c = content.get();
    if (!c) return;
    float y = 0;
    bool first = true;
    GameObject& holder = c->gameObject();
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        GameObject* row = holder.child(i);
        if (!row->activeSelf()) continue;
        auto* rt = row->getComponent<RectTransform>();
        if (!rt) continue;
        if (!first) y += spacing;
        first = false;
        // Rows hang from the top of the content; their horizontal layout is their own.
        rt->anchorMin.y = 1;
        rt->anchorMax.y = 1;
        rt->pivot.y = 1;
        rt->anchoredPosition.y = -y;
        y += rt->sizeDelta.y;
    }
    contentHeight_ = y;
    // The content hangs from the viewport's top and is as tall as its rows.
    c->anchorMin.y = 1;
    c->anchorMax.y = 1;
    c->pivot.y = 1;
    c->sizeDelta.y = contentHeight_;
    setPosition(position_);
}

void ScrollView::reveal(const GameObject& object, Vec2 screen) {
    RectTransform* view = viewport();
    if (!view || !object.isChildOf(gameObject())) return;
    // The whole row the object stands in comes into sight, not just the control.
    const GameObject* row = &object;
    if (RectTransform* c = content.get())
        while (row->parent() && row->parent() != &c->gameObject() && row->parent() != &gameObject())
            row = row->parent();
    const auto* target = row->getComponentInParent<RectTransform>();
    if (!target) return;
    screen_ = screen;
    RectTransform::ScreenPlacement v = view->screenPlacement(screen);
    Rect t = target->screenRect(screen);
    float perUnit = v.pixelsPerUnit.y > 0 ? v.pixelsPerUnit.y : 1;
    float viewTop = v.rect.y + v.rect.height, targetTop = t.y + t.height;
    // Screen y grows upwards, the position grows as the content moves up.
    if (targetTop > viewTop)
        scrollBy(-(targetTop - viewTop) / perUnit);
    else if (t.y < v.rect.y)
        scrollBy((v.rect.y - t.y) / perUnit);
}

void ScrollView::placeHandle() {
    RectTransform* h = handle.get();
    if (!h) return;
    float view = viewportHeight();
    bool scrolls = contentHeight_ > view + 0.5f && view > 0;
    h->gameObject().setActive(scrolls);
    if (!scrolls) return;
    // The handle runs down the height of its parent (a track beside the rows).
    float share = view / contentHeight_;
    float start = position_ / contentHeight_;
    h->anchorMin.y = 1 - start - share;
    h->anchorMax.y = 1 - start;
    h->sizeDelta.y = 0;
    h->anchoredPosition.y = 0;
}

} // namespace engine
