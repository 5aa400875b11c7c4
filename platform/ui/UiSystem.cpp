#include "platform/ui/UiSystem.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// A colour moved toward the highlight by the highlight's alpha; its own alpha stays. Mixing
// rather than multiplying keeps the focus visible on dark and coloured controls alike.
Color towards(Color c, Color highlight) {
    float k = highlight.a;
    return {c.r + (highlight.r - c.r) * k, c.g + (highlight.g - c.g) * k,
            c.b + (highlight.b - c.b) * k, c.a};
}

// The focused control, drawn with the highlight of its panel.
struct Highlight {
    const GameObject* control = nullptr;
    Color color = Color::white();
};

// The part two rects share; empty (zero size) when they do not meet.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// What a scrolling list around the widgets lets through, if any.
struct Clip {
    bool on = false;
    Rect rect;
};

void collect(const GameObject& o, Vec2 screen, const Rect& canvasRect, float canvasScale,
             const Highlight& highlight, bool highlighted, Clip clip,
             std::vector<UiDrawItem>& out) {
    if (!o.activeSelf()) return;
    // Everything the focused control is drawn with (its frame, label, fill, check mark) lights up.
    highlighted = highlighted || &o == highlight.control;
    auto graphics = o.getComponents<Graphic>();
    if (!graphics.empty()) {
        // A widget without a rect of its own fills the rect of the nearest widget above it.
        const auto* rt = o.getComponentInParent<RectTransform>();
        RectTransform::ScreenPlacement placement =
            rt ? rt->screenPlacement(screen)
               : RectTransform::ScreenPlacement{canvasRect, {canvasScale, canvasScale}};
        // A row scrolled out of its list is not drawn at all.
        if (clip.on && !overlaps(placement.rect, clip.rect)) graphics.clear();
        for (const Graphic* g : graphics) {
            if (!g->enabled()) continue;
            UiDrawItem item;
            item.clipped = clip.on;
            item.clip = clip.rect;
            item.graphic = g;
            item.image = dynamic_cast<const Image*>(g);
            item.text = dynamic_cast<const Text*>(g);
            item.rect = placement.rect;
            item.color = g->color * tintFor(*g);
            if (highlighted) item.color = towards(item.color, highlight.color);
            item.pixelScale = placement.pixelsPerUnit.y;
            out.push_back(item);
        }
    }
    // A scrolling list shows its rows only inside its own rect.
    if (const auto* list = o.getComponent<ScrollView>(); list && list->enabled())
        if (const auto* rt = o.getComponent<RectTransform>()) {
            Rect view = rt->screenRect(screen);
            clip = {true, clip.on ? intersect(clip.rect, view) : view};
        }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject* c = o.child(i);
        // A nested canvas is drawn with its own scale, in its own turn.
        if (c->getComponent<Canvas>()) continue;
        collect(*c, screen, canvasRect, canvasScale, highlight, highlighted, clip, out);
    }
}

bool interactable(const Component& c) {
    if (!c.isActiveAndEnabled()) return false;
    if (auto* b = dynamic_cast<const Button*>(&c)) return b->interactable;
    if (auto* t = dynamic_cast<const Toggle*>(&c)) return t->interactable;
    if (auto* s = dynamic_cast<const Slider*>(&c)) return s->interactable;
    return false;
}

void collectControls(const GameObject& o, std::vector<Component*>& out) {
    if (!o.activeSelf()) return;
    for (Component* c : o.getComponents<Component>())
        if (interactable(*c)) out.push_back(c);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collectControls(*o.child(i), out);
}

Vec2 centerOf(const Component& c, Vec2 screen) {
    const auto* rt = c.gameObject().getComponentInParent<RectTransform>();
    return rt ? rt->screenRect(screen).center() : Vec2{screen.x * 0.5f, screen.y * 0.5f};
}

Vec2 directionOf(UiSystem::FocusMove move) {
    switch (move) {
    case UiSystem::FocusMove::up:
        return {0, 1}; // screen y grows upwards
    case UiSystem::FocusMove::down:
        return {0, -1};
    case UiSystem::FocusMove::left:
        return {-1, 0};
    case UiSystem::FocusMove::right:
        return {1, 0};
    }
    return {0, 0};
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
    Highlight highlight;
    if (Component* f = focused(world)) {
        highlight.control = &f->gameObject();
        if (FocusScope* scope = focusScope(world)) highlight.color = scope->highlightColor;
    }
    for (const Canvas* c : canvases(world))
        collect(c->gameObject(), screen_, {0, 0, screen_.x, screen_.y}, c->scaleFactor(screen_),
                highlight, false, Clip{}, out);
    return out;
}

std::vector<GameObject*> UiSystem::hitTest(World& world, Vec2 p) const {
    std::vector<GameObject*> hits;
    auto items = drawList(world);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (!it->rect.contains(p)) continue;
        if (it->clipped && !it->clip.contains(p)) continue;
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

ScrollView* UiSystem::listAt(World& world, Vec2 p) const {
    for (GameObject* o : hitTest(world, p))
        if (auto* list = o->getComponentInParent<ScrollView>(); list && list->isActiveAndEnabled())
            return list;
    return nullptr;
}

void UiSystem::scroll(World& world, Vec2 p, float steps) {
    if (ScrollView* list = listAt(world, p)) {
        list->setScreenSize(screen_);
        list->scrollBy(-steps * list->wheelStep);
    }
}

void UiSystem::pointerDown(World& world, int id, Vec2 p) {
    Press press = handlerAt(world, p);
    // A slider keeps its own drags; anything else in a list may turn into a drag of the list.
    if (!press.slider)
        if (ScrollView* list = listAt(world, p)) {
            list->setScreenSize(screen_);
            press.list = list;
            press.start = p;
            press.startPosition = list->position();
        }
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
    Press& press = it->second;
    if (Slider* s = press.slider.get()) s->dragTo(p, screen_);
    ScrollView* list = press.list.get();
    if (!list) return;
    float dy = p.y - press.start.y;
    if (!press.dragging && std::fabs(dy) < kDragThreshold) return;
    if (!press.dragging) {
        // The finger moved on: it scrolls, and the control it began on is not pressed after all.
        press.dragging = true;
        if (Button* b = press.button.get()) b->setPressed(false);
        press.button.reset();
        press.toggle.reset();
    }
    const auto* rt = list->gameObject().getComponent<RectTransform>();
    float perUnit = rt ? rt->screenPlacement(screen_).pixelsPerUnit.y : 1;
    // Dragging up (screen y grows) moves the rows up, toward the end of the list.
    list->setPosition(press.startPosition + dy / (perUnit > 0 ? perUnit : 1));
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

FocusScope* UiSystem::focusScope(World& world) const {
    FocusScope* last = nullptr;
    for (FocusScope* scope : world.findComponents<FocusScope>())
        if (scope->isActiveAndEnabled() && (!last || scope->enabledStamp() > last->enabledStamp()))
            last = scope;
    return last;
}

std::vector<Component*> UiSystem::focusableControls(World& world) const {
    std::vector<Component*> controls;
    if (FocusScope* scope = focusScope(world)) collectControls(scope->gameObject(), controls);
    return controls;
}

Component* UiSystem::focused(World& world) const {
    Component* f = focus_.get();
    if (!f) return nullptr;
    auto controls = focusableControls(world);
    return std::find(controls.begin(), controls.end(), f) != controls.end() ? f : nullptr;
}

void UiSystem::moveFocus(World& world, FocusMove move) {
    auto controls = focusableControls(world);
    if (controls.empty()) return;
    Component* current = focused(world);
    if (!current) {
        focus_ = controls.front();
        revealFocus(world);
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(current);
        slider && (move == FocusMove::left || move == FocusMove::right)) {
        float step = slider->wholeNumbers ? 1 : (slider->maxValue - slider->minValue) / 10;
        slider->setValue(slider->value() + (move == FocusMove::right ? step : -step));
        return;
    }
    // The nearest control ahead within 45 degrees of the direction, favouring those in line with
    // the focus, so a column of buttons is walked in order and the top of the next column is
    // not taken for "up" from the top of this one.
    Vec2 from = centerOf(*current, screen_);
    Vec2 dir = directionOf(move);
    Component* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Component* c : controls) {
        if (c == current) continue;
        Vec2 d = centerOf(*c, screen_) - from;
        float along = d.x * dir.x + d.y * dir.y;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (along <= 0.5f || across > along) continue;
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (best) focus_ = best;
    revealFocus(world);
}

void UiSystem::revealFocus(World& world) {
    Component* f = focused(world);
    if (!f) return;
    // Every list around the control scrolls it into sight, the innermost first.
    for (GameObject* o = f->gameObject().parent(); o; o = o->parent())
        if (auto* list = o->getComponent<ScrollView>(); list && list->isActiveAndEnabled()) {
            list->setScreenSize(screen_);
            list->reveal(f->gameObject(), screen_);
        }
}

void UiSystem::submitFocus(World& world) {
    Component* current = focused(world);
    if (auto* b = dynamic_cast<Button*>(current)) b->click();
    if (auto* t = dynamic_cast<Toggle*>(current)) t->click();
}

void UiSystem::navigate(World& world, const Input& input) {
    FocusScope* scope = focusScope(world);
    if (!scope) return;
    if (scope->keepFocus && focus_ && !focused(world)) {
        auto controls = focusableControls(world);
        if (!controls.empty()) focus_ = controls.front();
    }
    if (input.buttonDown("UiUp")) moveFocus(world, FocusMove::up);
    if (input.buttonDown("UiDown")) moveFocus(world, FocusMove::down);
    if (input.buttonDown("UiLeft")) moveFocus(world, FocusMove::left);
    if (input.buttonDown("UiRight")) moveFocus(world, FocusMove::right);
    if (input.buttonDown("Submit")) {
        // The first press shows where the focus is rather than pressing something unseen.
        if (!focused(world))
            moveFocus(world, FocusMove::down);
        else
            submitFocus(world);
    }
}

void UiSystem::update(World& world, float) {
    for (ScrollView* list : world.findComponents<ScrollView>())
        list->setScreenSize(screen_);
    navigate(world, Input::current());
}

} // namespace engine
