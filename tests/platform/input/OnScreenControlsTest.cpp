/*
 * Drives the on-screen touch controls from raw events to game input: events are fed to an Input,
 * one frame is run, and the control values, axes and buttons are compared with numbers worked out
 * by hand. The Screen fixture holds the Input and a World with a stick, a camera pad and an attack
 * button. The pad's area covers the other two, so several cases are about which control gets a
 * contact. That is settled where the contact goes down and holds until it lifts, so the order of
 * events and their split into frames matter. The last test skips the frame loop and reads control
 * fields from JSON through the component registry.
 */
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputComponents.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/TouchPad.h"
#include "platform/scene/ComponentRegistry.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

using E = InputEvent;

// An 800 x 400 screen: the stick's circle in the lower left (centre (100, 300), radius 50), a
// camera pad over the whole screen, an attack button in the lower right.
struct Screen {
    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the controls in the world work with this Input.
    Input input;
    World world;
    OnScreenJoystick* stick = nullptr;
    TouchPad* pad = nullptr;
    OnScreenButton* attack = nullptr;

    Screen() {
        // The current Input is a single static setting, so two Screens alive at once would replace
        // each other's. The tests build one at a time.
        Input::setCurrent(&input);
        input.setScreenSize({800, 400});
        GameObject& ui = world.createObject("Controls");
        pad = &ui.addComponent<TouchPad>();
        pad->area = {{0, 0}, {1, 1}, true};
        stick = &ui.addComponent<OnScreenJoystick>();
        // In pixels, since the third member is left out: x 50 to 150 and y 250 to 350, which gives
        // the centre (100, 300).
        stick->area = {{50, 250}, {100, 100}};
        attack = &ui.addComponent<OnScreenButton>();
        // Fractions of the screen: 0.85 * 800 = 680 and 0.7 * 400 = 280, so the button covers x
        // 680 to 800 and y 280 to 400.
        attack->area = {{0.85f, 0.7f}, {0.15f, 0.3f}, true};
    }
    // The destructor body runs before the members are destroyed, so the static pointer is cleared
    // while the Input still exists.
    ~Screen() { Input::setCurrent(nullptr); }

    // Runs one frame. The events are fed in argument order before the frame begins, so those
    // passed to one call share a frame, and a call without events is a frame in which nothing
    // happened.
    template <class... Ev>
    void step(Ev... events) {
        (input.feed(events), ...);
        input.beginFrame(0.02f);
        world.step(0.02f);
    }
};

} // namespace

TEST(OnScreenJoystick, DragGivesClampedValuesAndReleaseCentres) {
    struct Case {
        const char* what;
        Vec2 to;
        float h, v;
    };
    // Expected values are the offset from the centre divided by the radius, with y flipped because
    // screen y grows downwards: (125 - 100) / 50 = 0.5, and (300 - 270) / 50 = 0.6. For (200, 400)
    // the offset (100, 100) is longer than the radius, so it is cut to unit length, 0.7071 on each
    // axis.
    const Case cases[] = {
        {"half right", {125, 300}, 0.5f, 0},
        {"up is positive", {100, 270}, 0, 0.6f},
        {"down left", {70, 340}, -0.6f, -0.8f},
        {"past the rim clamps to the radius", {300, 300}, 1, 0},
        {"diagonal past the rim keeps its direction", {200, 400}, 0.70710677f, -0.70710677f},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case, so no held finger or axis value carries over.
        Screen s;
        s.step(E::touchBegan(1, {100, 300}));
        EXPECT_TRUE(s.stick->held()) << c.what;
        EXPECT_EQ(s.stick->horizontal(), 0) << c.what;
        s.step(E::touchMoved(1, c.to));
        EXPECT_NEAR(s.stick->horizontal(), c.h, 1e-5) << c.what;
        EXPECT_NEAR(s.stick->vertical(), c.v, 1e-5) << c.what;
        EXPECT_NEAR(s.input.axis("Horizontal"), c.h, 1e-5) << c.what;
        EXPECT_NEAR(s.input.axis("Vertical"), c.v, 1e-5) << c.what;
        // The knob offset is in pixels, not in the -1 to 1 range. The extra 0.001 allows for
        // rounding when the offset is scaled back to the rim.
        EXPECT_LE(s.stick->knobOffset().length(), 50.001f) << c.what;
        s.step(E::touchEnded(1, c.to));
        EXPECT_FALSE(s.stick->held()) << c.what;
        EXPECT_EQ(s.stick->horizontal(), 0) << c.what;
        EXPECT_EQ(s.stick->vertical(), 0) << c.what;
        EXPECT_EQ(s.input.axis("Horizontal"), 0) << c.what;
    }
}

TEST(OnScreenJoystick, OnlyAContactStartingInsideTheCircleDragsIt) {
    Screen s;
    // The corner of the stick's rectangle is outside its circle: that finger is the pad's.
    s.step(E::touchBegan(1, {55, 255}));
    // Moving to the very centre does not hand the finger over. Its start was 45 pixels left and 45
    // up of the centre, about 63.6 away against a radius of 50.
    s.step(E::touchMoved(1, {100, 300}));
    EXPECT_FALSE(s.stick->held());
    EXPECT_EQ(s.stick->horizontal(), 0);

    // The mouse drags it like a finger.
    s.step(E::mousePressed(0, {100, 300}));
    s.step(E::mouseMoved({75, 300}, {-25, 0}));
    EXPECT_NEAR(s.stick->horizontal(), -0.5f, 1e-5);
    EXPECT_FALSE(s.input.button("Fire1")) << "the stick took the click, not the attack button";
    s.step(E::mouseReleased(0, {75, 300}));
    EXPECT_EQ(s.stick->horizontal(), 0);

    // Without feedAxes the stick still works out its own values but leaves the shared axes alone.
    s.stick->feedAxes = false;
    s.step(E::touchBegan(2, {100, 300}), E::touchMoved(2, {150, 300}));
    EXPECT_NEAR(s.stick->horizontal(), 1, 1e-5);
    EXPECT_EQ(s.input.axis("Horizontal"), 0);
}

TEST(OnScreenJoystick, DisablingLetsGo) {
    Screen s;
    s.step(E::touchBegan(1, {100, 300}), E::touchMoved(1, {150, 300}));
    EXPECT_NEAR(s.input.axis("Horizontal"), 1, 1e-5);
    // The finger is still down here, so the stick has to drop it without a touchEnded. The later
    // move of the same finger must not revive the drag.
    s.stick->setEnabled(false);
    s.step(E::touchMoved(1, {160, 300}));
    EXPECT_FALSE(s.stick->held());
    EXPECT_EQ(s.stick->horizontal(), 0);
    EXPECT_EQ(s.input.axis("Horizontal"), 0);
}

TEST(TouchPad, DragsTurnIntoAxesWithSensitivity) {
    struct Case {
        float hs, vs;
        Vec2 drag;
        float x, y;
    };
    // A drag gives 0.1 per pixel times the sensitivity: 20 * 0.1 * 2.5 = 5 across, and 40 pixels
    // up at 0.5 give 40 * 0.1 * 0.5 = 2.
    const Case cases[] = {
        {1, 1, {20, 0}, 2, 0},
        {2.5f, 1, {20, 0}, 5, 0},
        {1, 0.5f, {0, -40}, 0, 2}, // up is positive
        {1, 1, {-10, 10}, -1, -1},
    };
    for (const Case& c : cases) {
        Screen s;
        s.pad->horizontalSensitivity = c.hs;
        s.pad->verticalSensitivity = c.vs;
        // This point lies outside both the stick and the button, so the finger goes to the pad.
        s.step(E::touchBegan(4, {400, 100}));
        EXPECT_EQ(s.input.axis("Mouse X"), 0) << "a finger going down is no drag";
        s.step(E::touchMoved(4, Vec2{400, 100} + c.drag));
        EXPECT_NEAR(s.pad->horizontal(), c.x, 1e-5);
        EXPECT_NEAR(s.input.axis("Mouse X"), c.x, 1e-5);
        EXPECT_NEAR(s.input.axis("Mouse Y"), c.y, 1e-5);
        // An empty frame: the pad reports movement per frame, unlike the stick, which reports a
        // position. The value falls to 0 while the finger is still held.
        s.step();
        EXPECT_EQ(s.input.axis("Mouse X"), 0) << "a resting finger reads 0";
        EXPECT_TRUE(s.pad->held());
    }
}

TEST(TouchPad, AStickFingerNeverMovesTheCamera) {
    Screen s;
    // Steering with the stick while the other thumb turns the camera.
    s.step(E::touchBegan(1, {100, 300}), E::touchBegan(2, {500, 100}));
    // Each finger is measured by its own control: 40 / 50 = 0.8 on the stick and 30 * 0.1 = 3 on
    // the pad.
    s.step(E::touchMoved(1, {140, 300}), E::touchMoved(2, {530, 100}));
    EXPECT_NEAR(s.stick->horizontal(), 0.8f, 1e-5);
    EXPECT_NEAR(s.input.axis("Mouse X"), 3, 1e-5) << "only the camera finger's 30 pixels";

    s.step(E::touchEnded(2, {530, 100}), E::touchMoved(1, {60, 300}));
    EXPECT_EQ(s.input.axis("Mouse X"), 0);
    EXPECT_NEAR(s.stick->horizontal(), -0.8f, 1e-5);

    // A finger that starts on the pad and slides over the stick stays the pad's.
    s.step(E::touchBegan(3, {300, 300}));
    // 200 pixels to the left give -20, though the finger ends on the stick's centre. Finger 1
    // still holds the stick at (60 - 100) / 50 = -0.8.
    s.step(E::touchMoved(3, {100, 300}));
    EXPECT_NEAR(s.input.axis("Mouse X"), -20, 1e-4);
    EXPECT_NEAR(s.stick->horizontal(), -0.8f, 1e-5) << "still the first finger's";
}

TEST(OnScreenButton, HoldsFire1WhileTheFingerIsDown) {
    Screen s;
    s.step(E::touchBegan(5, {750, 350}));
    EXPECT_TRUE(s.input.buttonDown("Fire1"));
    EXPECT_EQ(s.input.axis("Mouse X"), 0);
    s.step(E::touchMoved(5, {300, 100}));
    EXPECT_TRUE(s.input.button("Fire1")) << "sliding off keeps it held until the finger lifts";
    EXPECT_EQ(s.input.axis("Mouse X"), 0) << "nor does the button's finger move the camera";
    s.step(E::touchEnded(5, {300, 100}));
    EXPECT_TRUE(s.input.buttonUp("Fire1"));
    EXPECT_FALSE(s.input.button("Fire1"));
}

// A finger or a click that goes down and up between two frames still presses the button once.
TEST(OnScreenButton, TapWithinOneFramePressesAndReleases) {
    const std::vector<std::vector<InputEvent>> taps = {
        {E::touchBegan(5, {750, 350}), E::touchEnded(5, {750, 350})},
        {E::mousePressed(0, {750, 350}), E::mouseReleased(0, {750, 350})},
    };
    for (const auto& tap : taps) {
        Screen s;
        // Fed directly instead of through step(), which would put the press and the release in
        // separate frames.
        for (const auto& e : tap)
            s.input.feed(e);
        s.step();
        // Both edges show in the same frame while the held state is already false, so code that
        // polls button() alone would miss the tap.
        EXPECT_TRUE(s.input.buttonDown("Fire1"));
        EXPECT_TRUE(s.input.buttonUp("Fire1"));
        EXPECT_FALSE(s.input.button("Fire1"));
        s.step();
        EXPECT_FALSE(s.input.buttonDown("Fire1")) << "one press, not one per frame";
        EXPECT_FALSE(s.input.button("Fire1"));
    }
}

namespace {
// The least context that lets a field be read: deferred work is dropped and no object is ever
// found. That is enough for areas and numbers, which refer to no other object.
struct NoObjects : BindContext {
    std::string where() const override { return "test scene"; }
    void later(std::function<bool(std::string&)>) override {}
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
};
} // namespace

TEST(InputComponents, ControlsReadTheirAreasFromASceneFile) {
    ComponentRegistry registry;
    registerInputComponents(registry);
    for (const char* name : {"OnScreenJoystick", "TouchPad", "OnScreenButton"}) {
        const ComponentType* type = registry.find(name);
        ASSERT_TRUE(type) << name;
        for (const FieldInfo& f : type->fields)
            EXPECT_FALSE(f.doc.empty()) << name << "." << f.name;
    }
    // Not null here: the loop above looked up the same name, and a failed ASSERT_TRUE would have
    // left the test.
    const ComponentType* type = registry.find("TouchPad");
    auto made = type->create();
    auto& pad = static_cast<TouchPad&>(*made);
    NoObjects ctx;
    std::string error;
    ASSERT_TRUE(type->field("area")->read(
        pad, Json::parse(R"({"x": 0.5, "y": 0, "width": 0.5, "height": 1, "normalized": true})"),
        ctx, error))
        << error;
    EXPECT_TRUE(pad.area.normalized);
    // Half of 800 is 400, so the area starts at x = 400: 700 is inside and 300 is not.
    EXPECT_TRUE(pad.containsStart({700, 100}, {800, 400}));
    EXPECT_FALSE(pad.containsStart({300, 100}, {800, 400}));
    ASSERT_TRUE(type->field("horizontalSensitivity")->read(pad, Json(2.5), ctx, error));
    EXPECT_EQ(pad.horizontalSensitivity, 2.5f);

    // In turn: height missing, an array instead of an object, a negative width, and text where a
    // number belongs.
    for (const char* bad : {R"({"x": 1, "y": 2, "width": 3})", R"([1, 2, 3, 4])",
                            R"({"x": 1, "y": 2, "width": -3, "height": 4})",
                            R"({"x": "left", "y": 2, "width": 3, "height": 4})"}) {
        // Cleared so that a message left by the previous case cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(type->field("area")->read(pad, Json::parse(bad), ctx, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
