#pragma once
// The user interface of a world: lays out canvases for the screen size, lists what to draw in
// order (canvases by sorting order, then each canvas depth first: later siblings on top) and turns
// pointer presses into button clicks, toggle flips and slider drags, topmost widget first.
// It also keeps the keyboard and gamepad focus of the panel shown last (see FocusScope): its
// frame step reads the named buttons of the current input and moves, presses or slides.

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/ui/Rect.h"

#include <map>
#include <vector>

namespace engine {

class Button;
class GameObject;
class Canvas;
class Component;
class FocusScope;
class Input;
class Graphic;
class Image;
class ScrollView;
class Slider;
class Text;
class Toggle;

struct UiDrawItem {
    const Graphic* graphic = nullptr; // an Image or a Text
    const Image* image = nullptr;
    const Text* text = nullptr;
    Rect rect;            // screen pixels, origin bottom-left
    Color color;          // the graphic's colour times its button's state tint
    float pixelScale = 1; // screen pixels per canvas unit (text sizes are in canvas units)
    // Inside a scrolling list: only what lies in `clip` (screen pixels) is drawn or hit.
    bool clipped = false;
    Rect clip;
};

class UiSystem : public WorldSystem {
public:
    void setScreenSize(Vec2 size) { screen_ = size; }
    Vec2 screenSize() const { return screen_; }

    std::vector<UiDrawItem> drawList(World& world) const;
    // Graphics that take pointer hits under this point, topmost first.
    std::vector<GameObject*> hitTest(World& world, Vec2 screenPoint) const;
    bool isPointerOverUi(World& world, Vec2 screenPoint) const {
        return !hitTest(world, screenPoint).empty();
    }

    // Pointer events in screen pixels (origin bottom-left); each pointer (mouse, touch id)
    // keeps what it pressed until it goes up.
    void pointerDown(World& world, int pointerId, Vec2 screenPoint);
    void pointerMove(World& world, int pointerId, Vec2 screenPoint);
    void pointerUp(World& world, int pointerId, Vec2 screenPoint);
    // Mouse wheel steps (away from the player positive) over this point scroll the list under
    // it back toward its first row.
    void scroll(World& world, Vec2 screenPoint, float steps);
    // Whether this pointer is held on a widget (the game should not also take it).
    bool pointerCaptured(int pointerId) const { return pressed_.count(pointerId) > 0; }

    // --- keyboard and gamepad focus ------------------------------------------------------------
    enum class FocusMove { up, down, left, right };
    // The panel whose controls take the focus: the FocusScope shown last, or null.
    FocusScope* focusScope(World& world) const;
    // Interactable, shown controls of that panel in hierarchy order.
    std::vector<Component*> focusableControls(World& world) const;
    // The focused control while it can still take the focus, else null.
    Component* focused(World& world) const;
    // Moves the focus to the nearest control in that direction (staying put when there is none);
    // with nothing focused yet, the panel's first control takes it. Left and right move a
    // focused slider by a step instead.
    void moveFocus(World& world, FocusMove move);
    // Presses the focused button or flips the focused toggle.
    void submitFocus(World& world);
    // Reads "UiUp", "UiDown", "UiLeft", "UiRight" and "Submit" from `input`.
    void navigate(World& world, const Input& input);
    // Navigates with the current input.
    void update(World& world, float dt) override;

private:
    struct Press {
        Ref<Button> button;
        Ref<Toggle> toggle;
        Ref<Slider> slider;
        // The list the press began in: moved far enough, the press becomes a drag of the list.
        Ref<ScrollView> list;
        Vec2 start;
        float startPosition = 0;
        bool dragging = false;
    };
    // Distance in screen pixels a press must move before it drags its list instead.
    static constexpr float kDragThreshold = 12;
    ScrollView* listAt(World& world, Vec2 p) const;
    void revealFocus(World& world);
    Press handlerAt(World& world, Vec2 p) const;
    std::vector<const Canvas*> canvases(World& world) const;

    Vec2 screen_{1280, 720};
    std::map<int, Press> pressed_;
    Ref<Component> focus_;
};

} // namespace engine
