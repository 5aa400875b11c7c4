#pragma once
// A vertical list that scrolls inside its own rect (the viewport). Its child 0 (or `content`)
// holds the rows: the shown ones are stacked from the top in child order, each as tall as its
// rect, `spacing` apart, and whatever lies outside the viewport is neither drawn nor hit. So a
// list may hold more rows than fit: the mouse wheel over it, a finger or the mouse dragged on it,
// and the keyboard and gamepad focus moving onto a row out of sight (UiSystem) all scroll it.
// An optional `handle` is placed along the viewport's height to show where the view stands.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Rect.h"

namespace engine {

class RectTransform;

class ScrollView : public Component {
public:
    // The holder of the rows; child 0 when left out.
    Ref<RectTransform> content;
    // Canvas units between two rows.
    float spacing = 0;
    // Canvas units one wheel step scrolls.
    float wheelStep = 60;
    // Shown only while the rows do not all fit; its height shows the visible share.
    Ref<RectTransform> handle;

    void onCreate() override;
    // Keeps the stack right after rows were shown or hidden.
    void lateUpdate() override { layout(); }

    // Stacks the shown rows, sizes the content and keeps the position in range.
    void layout();
    // How far the content is scrolled up, in canvas units from the top (0 shows the first row).
    float position() const { return position_; }
    float maxPosition() const;
    void setPosition(float units);
    void scrollBy(float units) { setPosition(position_ + units); }
    // Scrolls as little as needed so that `object` (a row or a control inside one) lies inside
    // the viewport, for a screen of this size.
    void reveal(const GameObject& object, Vec2 screen);
    // Height of the viewport and of the stacked rows, in canvas units.
    float viewportHeight() const;
    float contentHeight() const { return contentHeight_; }
    // The screen the interface is drawn on (UiSystem tells it).
    void setScreenSize(Vec2 screen) { screen_ = screen; }

private:
    RectTransform* viewport() const;
    void placeHandle();

    float position_ = 0;
    float contentHeight_ = 0;
    Vec2 screen_{1280, 720}; // the screen last laid out for
};

} // namespace engine
