#include "platform/ui/UiSystem.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace engine {

namespace {

// The tint a button's state gives a graphic: its target graphic only, or, without one, the
// graphics on the button's own object.
Color tintFor(const Graphic& g) {
    const Button* button = g.gameObject().getComponentInParent<Button>();
    if (!button) return Color::white();
    const Graphic* target = button->targetGraphic.get();
    bool tinted = target ? target == &g : &g.gameObject() == &button->gameObject();
    return tinted ? button->stateColor() : Color::white();
}

void collect(const GameObject& o, Vec2 screen, const Rect& canvasRect, float canvasScale,
             std::vector<UiDrawItem>& out) {
    if (!o.activeSelf()) return;
    auto graphics = o.getComponents<Graphic>();
    if (!graphics.empty()) {
        // A widget without a rect of its own fills the rect of the nearest widget above it.
        const auto* rt = o.getComponentInParent<RectTransform>();
        RectTransform::ScreenPlacement placement =
            rt ? rt->screenPlacement(screen)
               : RectTransform::ScreenPlacement{canvasRect, {canvasScale, canvasScale}};
        for (const Graphic* g : graphics) {
            if (!g->enabled()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.image = dynamic_cast<const Image*>(g);
            item.text = dynamic_cast<const Text*>(g);
            item.rect = placement.rect;
            item.color = g->color * tintFor(*g);
            item.pixelScale = placement.pixelsPerUnit.y;
            out.push_back(item);
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject* c = o.child(i);
        // A nested canvas is drawn with its own scale, in its own turn.
        if (c->getComponent<Canvas>()) continue;
        collect(*c, screen, canvasRect, canvasScale, out);
    }
}

} // namespace

std::vector<const Canvas*> UiSystem::canvases(World& world) const {
    std::vector<const Canvas*> list;
    for (Canvas* c : world.findComponents<Canvas>())
        if (c->isActiveAndEnabled()) list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return list;
}

std::vector<UiDrawItem> UiSystem::drawList(World& world) const {
    std::vector<UiDrawItem> out;
    for (const Canvas* c : canvases(world))
        collect(c->gameObject(), screen_, {0, 0, screen_.x, screen_.y}, c->scaleFactor(screen_),
                out);
    return out;
}

std::vector<GameObject*> UiSystem::hitTest(World& world, Vec2 p) const {
    std::vector<GameObject*> hits;
    auto items = drawList(world);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (!it->rect.contains(p)) continue;
        GameObject* o = &it->graphic->gameObject();
        if (std::find(hits.begin(), hits.end(), o) == hits.end()) hits.push_back(o);
    }
    return hits;
}

UiSystem::Press UiSystem::handlerAt(World& world, Vec2 p) const {
    Press press;
    auto hits = hitTest(world, p);
    if (hits.empty()) return press;
    // The topmost widget takes the press; it goes to the nearest control at or above it.
    for (GameObject* o = hits.front(); o; o = o->parent()) {
        if (auto* b = o->getComponent<Button>(); b && b->isActiveAndEnabled()) {
            press.button = b;
            break;
        }
        if (auto* t = o->getComponent<Toggle>(); t && t->isActiveAndEnabled()) {
            press.toggle = t;
            break;
        }
        if (auto* s = o->getComponent<Slider>(); s && s->isActiveAndEnabled()) {
            press.slider = s;
            break;
        }
    }
    return press;
}

void UiSystem::pointerDown(World& world, int id, Vec2 p) {
    Press press = handlerAt(world, p);
    if (!press.button && !press.toggle && !press.slider) {
        // A press on a plain image still belongs to the interface, not to the game.
        if (isPointerOverUi(world, p)) pressed_[id] = press;
        return;
    }
    if (Button* b = press.button.get()) b->setPressed(b->interactable);
    if (Slider* s = press.slider.get()) s->dragTo(p, screen_);
    pressed_[id] = press;
}

void UiSystem::pointerMove(World&, int id, Vec2 p) {
    auto it = pressed_.find(id);
    if (it == pressed_.end()) return;
    if (Slider* s = it->second.slider.get()) s->dragTo(p, screen_);
}

void UiSystem::pointerUp(World& world, int id, Vec2 p) {
    auto it = pressed_.find(id);
    if (it == pressed_.end()) return;
    Press press = it->second;
    pressed_.erase(it);
    Press under = handlerAt(world, p);
    if (Button* b = press.button.get()) {
        b->setPressed(false);
        if (under.button.get() == b) b->click(); // released where it was pressed
    }
    if (Toggle* t = press.toggle.get())
        if (under.toggle.get() == t) t->click();
    if (Slider* s = press.slider.get()) s->dragTo(p, screen_);
}

} // namespace engine
