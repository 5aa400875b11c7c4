#pragma once
// Rect layout of a widget inside its parent's rect: anchors (fractions of the parent rect), a
// pivot (fraction of its own rect), a position of the pivot from the anchors and a size added to
// the anchors' span. The object's local scale scales the rect, and everything inside it, about
// its pivot.

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Stretches over the whole parent rect.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    // This widget's rect inside a parent rect (both in the same units), its own scale applied.
    Rect rectIn(const Rect& parent) const;
    // The same without its scale: the frame its children are laid out in.
    Rect unscaledRectIn(const Rect& parent) const;

    // Where the widget lands on the screen: its rect in pixels, and how many pixels one canvas
    // unit of it spans (the canvas scale times every scale above and on it), for text sizes.
    struct ScreenPlacement {
        Rect rect;
        Vec2 pixelsPerUnit{1, 1};
    };
    ScreenPlacement screenPlacement(Vec2 screen) const;
    // The rect in screen pixels for a screen of this size; the whole screen without a canvas.
    Rect screenRect(Vec2 screen) const;
    // The canvas this widget belongs to (nearest in its parents), or null.
    Canvas* canvas() const;
};

} // namespace engine
