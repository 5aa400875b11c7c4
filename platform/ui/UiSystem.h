#pragma once
// The user interface of a world: lays out canvases for the screen size, lists what to draw in
// order (canvases by sorting order, then each canvas depth first: later siblings on top) and turns
// pointer presses into button clicks, toggle flips and slider drags, topmost widget first.

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/ui/Rect.h"

#include <map>
#include <vector>

namespace engine {

class Button;
class GameObject;
class Canvas;
class Graphic;
class Image;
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
    // Whether this pointer is held on a widget (the game should not also take it).
    bool pointerCaptured(int pointerId) const { return pressed_.count(pointerId) > 0; }

private:
    struct Press {
        Ref<Button> button;
        Ref<Toggle> toggle;
        Ref<Slider> slider;
    };
    Press handlerAt(World& world, Vec2 p) const;
    std::vector<const Canvas*> canvases(World& world) const;

    Vec2 screen_{1280, 720};
    std::map<int, Press> pressed_;
};

} // namespace engine
