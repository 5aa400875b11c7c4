/*
 * Builds a small world by hand, syncs the control areas once, and checks that a joystick with a
 * RectTransform takes its touch area from the rectangle it is drawn in, while one without keeps
 * the area it was given.
 */
#include "app/ControlLayout.h"

#include "platform/core/World.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

TEST(ControlLayout, AStickDrawnAsAWidgetAnswersWhereItIsDrawn) {
    engine::World world;
    engine::GameObject& canvas = world.createObject("GameUI");
    canvas.addComponent<engine::Canvas>().referenceResolution = {1280, 720};
    engine::GameObject& stick = world.createObject("Stick", &canvas);
    auto& rt = stick.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0}; // bottom-left corner
    rt.anchoredPosition = {40, 40};
    rt.sizeDelta = {200, 200};
    auto& joystick = stick.addComponent<engine::OnScreenJoystick>();
    engine::GameObject& loose = world.createObject("Loose"); // no widget: keeps its own area
    auto& other = loose.addComponent<engine::OnScreenJoystick>();
    other.area.position = {1, 2};

    // A high-density screen: 2560x1440 drawable pixels in a 1280x720 point window.
    app::syncControlAreas(world, {2560, 1440}, {1280, 720});
    EXPECT_FALSE(joystick.area.normalized);
    EXPECT_FLOAT_EQ(joystick.area.position.x, 40);
    // The widget spans 40 to 240 units above the bottom edge, so its top lies 720 - 240 = 480
    // points below the top of the window; the doubled drawable size must not show up here.
    EXPECT_FLOAT_EQ(joystick.area.position.y, 720 - 240); // top edge, counted from the top
    EXPECT_FLOAT_EQ(joystick.area.size.x, 200);
    EXPECT_FLOAT_EQ(joystick.area.size.y, 200);
    EXPECT_FLOAT_EQ(other.area.position.x, 1);
}
