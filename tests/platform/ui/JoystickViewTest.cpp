// The on-screen stick drawn by a widget: the stick takes its touches where the widget is drawn,
// at the canvas's scale, and the knob follows the finger in canvas units.

#include "platform/ui/JoystickView.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using E = InputEvent;

// A 1600 x 800 screen over an 800 x 400 canvas (two pixels per unit); the stick's widget is a
// 100-unit square 20 units in from the lower-left corner, so 200 pixels at (40, 40) from the
// bottom: its circle's centre is at (140, 660) in touch coordinates, radius 100 pixels.
struct Screen {
    Input input;
    World world;
    UiSystem& ui = world.addSystem<UiSystem>();
    OnScreenJoystick* stick = nullptr;
    RectTransform* knob = nullptr;

    Screen() {
        Input::setCurrent(&input);
        input.setScreenSize({1600, 800});
        ui.setScreenSize({1600, 800});
        GameObject& canvas = world.createObject("Canvas");
        Canvas& c = canvas.addComponent<Canvas>();
        c.referenceResolution = {800, 400};
        GameObject& area = world.createObject("Stick", &canvas);
        auto& rt = area.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {20, 20};
        rt.sizeDelta = {100, 100};
        stick = &area.addComponent<OnScreenJoystick>();
        GameObject& k = world.createObject("Knob", &area);
        knob = &k.addComponent<RectTransform>();
        auto& view = area.addComponent<JoystickView>();
        view.stick = stick;
        view.knob = knob;
    }
    ~Screen() { Input::setCurrent(nullptr); }

    template <class... Ev>
    void step(Ev... events) {
        (input.feed(events), ...);
        input.beginFrame(0.02f);
        world.step(0.02f);
    }
};

} // namespace

TEST(JoystickView, TheStickTakesItsTouchesWhereItsWidgetIsDrawn) {
    Screen s;
    s.step();
    EXPECT_FALSE(s.stick->area.normalized);
    EXPECT_FLOAT_EQ(s.stick->area.position.x, 40);
    EXPECT_FLOAT_EQ(s.stick->area.position.y, 560); // top-down: 800 - 40 - 200
    EXPECT_FLOAT_EQ(s.stick->area.size.x, 200);
    EXPECT_FLOAT_EQ(s.stick->area.size.y, 200);

    // A finger outside the drawn circle (where a fraction-of-screen area would have been) does
    // not move the stick; one inside does.
    s.step(E::touchBegan(1, {300, 660}), E::touchMoved(1, {400, 660}));
    EXPECT_FLOAT_EQ(s.stick->horizontal(), 0);
    s.step(E::touchEnded(1, {400, 660}));
    s.step(E::touchBegan(2, {140, 660}));
    s.step(E::touchMoved(2, {240, 660}));
    EXPECT_FLOAT_EQ(s.stick->horizontal(), 1);
}

TEST(JoystickView, TheKnobFollowsTheFingerInCanvasUnitsAndComesBackOnRelease) {
    Screen s;
    s.step();
    s.step(E::touchBegan(1, {140, 660}));
    s.step(E::touchMoved(1, {190, 660}));
    s.step();
    EXPECT_FLOAT_EQ(s.knob->anchoredPosition.x, 25); // 50 pixels at two pixels per unit
    EXPECT_FLOAT_EQ(s.knob->anchoredPosition.y, 0);
    s.step(E::touchMoved(1, {140, 460})); // past the rim, straight up: clamped to the radius
    s.step();
    EXPECT_FLOAT_EQ(s.knob->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(s.knob->anchoredPosition.y, 50); // up on the screen is up on the canvas
    EXPECT_FLOAT_EQ(s.stick->vertical(), 1);
    s.step(E::touchEnded(1, {140, 460}));
    s.step();
    EXPECT_FLOAT_EQ(s.knob->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(s.knob->anchoredPosition.y, 0);
}
