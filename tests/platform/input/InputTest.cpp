/*
 * Feeds made-up device events into an Input and checks what a game would read from it in each
 * frame. Events are handed over first and beginFrame then turns them into that frame's state: axis
 * values, held buttons, and down and up marks that last for one frame. Keys, mouse, gamepad,
 * touches and virtual widgets all meet in named axes and buttons, so many tests check how several
 * sources combine. The last test covers resetting and the shared current instance.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

struct Frame {
    Input input;
    // Feeds the events and runs one frame of `dt`.
    template <class... E>
    void step(E... events) {
        (input.feed(events), ...);
        // Runs after all the events are in, so they count as one frame however many there are.
        // Without arguments the frame still advances, which lets keys glide and one-frame marks
        // expire.
        input.beginFrame(kDt);
    }
};

using E = InputEvent;

} // namespace

TEST(InputAxes, KeysGlideTowardTheirDirectionAndBack) {
    Frame f;
    // Sensitivity and gravity 3 per second: 0.3 per frame of 0.1 s.
    f.step(E::keyPressed(KeyCode::d));
    EXPECT_NEAR(f.input.axis("Horizontal"), 0.3f, 1e-5);
    EXPECT_EQ(f.input.axisRaw("Horizontal"), 1);
    f.step();
    f.step();
    EXPECT_NEAR(f.input.axis("Horizontal"), 0.9f, 1e-5);
    // 0.9 + 0.3 would be 1.2; the value is cut off at exactly 1.
    f.step();
    EXPECT_EQ(f.input.axis("Horizontal"), 1) << "never past full";

    f.step(E::keyReleased(KeyCode::d));
    EXPECT_NEAR(f.input.axis("Horizontal"), 0.7f, 1e-5);
    // The raw value drops at once, while the smoothed one needs several frames to return.
    EXPECT_EQ(f.input.axisRaw("Horizontal"), 0);
    // From 0.7 it goes to 0.4, 0.1 and then 0, where it must stop instead of swinging to the other
    // side; the extra frames show that it stays.
    for (int i = 0; i < 5; ++i)
        f.step();
    EXPECT_EQ(f.input.axis("Horizontal"), 0);
}

TEST(InputAxes, OppositeKeySnapsThroughZero) {
    Frame f;
    f.step(E::keyPressed(KeyCode::up));
    f.step();
    EXPECT_NEAR(f.input.axis("Vertical"), 0.6f, 1e-5);
    // Down while up is still held: the two cancel, and the value falls back by gravity.
    f.step(E::keyPressed(KeyCode::s));
    EXPECT_NEAR(f.input.axis("Vertical"), 0.3f, 1e-5);
    // Up let go: down alone; snapping starts it from 0 rather than gliding through.
    f.step(E::keyReleased(KeyCode::up));
    // Gliding on from 0.3 would give 0 in this frame. The snap drops the 0.3 first and then takes
    // a full step of 0.3 downward.
    EXPECT_NEAR(f.input.axis("Vertical"), -0.3f, 1e-5);
}

TEST(InputAxes, EveryDeviceFeedsTheSameNames) {
    struct Case {
        const char* what;
        InputEvent event;
        const char* axis;
        float expected;
    };
    // Keys and the d-pad glide, so one frame gives 0.3, while a stick acts at once. The rescaled
    // case fits a dead zone of 0.19: (0.595 - 0.19) / (1 - 0.19) = 0.5. Mouse motion and the wheel
    // are multiplied by 0.1, and mouse Y changes sign because screen positions grow downward.
    const Case cases[] = {
        {"A key", E::keyPressed(KeyCode::a), "Horizontal", -0.3f},
        {"left arrow", E::keyPressed(KeyCode::left), "Horizontal", -0.3f},
        {"W key", E::keyPressed(KeyCode::w), "Vertical", 0.3f},
        {"d-pad", E::gamepadPressed(GamepadButton::dpadDown), "Vertical", -0.3f},
        {"stick right", E::gamepadAxisMoved(GamepadAxis::leftX, 1), "Horizontal", 1},
        // Sticks report up as negative; the game's Vertical is up-positive.
        {"stick up", E::gamepadAxisMoved(GamepadAxis::leftY, -1), "Vertical", 1},
        {"stick in its dead zone", E::gamepadAxisMoved(GamepadAxis::leftX, 0.15f), "Horizontal", 0},
        {"stick past the dead zone is rescaled", E::gamepadAxisMoved(GamepadAxis::leftX, 0.595f),
         "Horizontal", 0.5f},
        {"mouse right", E::mouseMoved({0, 0}, {30, 0}), "Mouse X", 3},
        {"mouse up", E::mouseMoved({0, 0}, {0, -20}), "Mouse Y", 2},
        {"wheel", E::wheel(2), "Mouse ScrollWheel", 0.2f},
    };
    for (const Case& c : cases) {
        // A new Input for each case, so no key is still held or gliding from the one before.
        Frame f;
        f.step(c.event);
        EXPECT_NEAR(f.input.axis(c.axis), c.expected, 1e-5) << c.what;
    }
}

TEST(InputAxes, MouseMotionCountsForItsFrameOnly) {
    Frame f;
    f.step(E::mouseMoved({10, 10}, {5, 0}), E::mouseMoved({25, 10}, {15, 0}));
    // The motions of one frame add up, 5 + 15 = 20, and scaled by 0.1 give 2. The position is
    // simply the last one reported.
    EXPECT_NEAR(f.input.axis("Mouse X"), 2, 1e-5);
    EXPECT_EQ(f.input.pointerPosition(), (Vec2{25, 10}));
    f.step();
    EXPECT_EQ(f.input.axis("Mouse X"), 0);
}

TEST(InputAxes, VirtualValuesAndUnknownNames) {
    Frame f;
    // Only its address is used, as the identity of the source that sets and later clears virtual
    // values.
    int stick = 0;
    f.input.setVirtualAxis(&stick, "Horizontal", -0.4f);
    f.step(E::keyPressed(KeyCode::d));
    // The key has reached 0.3 and the stick says -0.4, which is further from zero. One frame later
    // the key's 0.6 wins.
    EXPECT_NEAR(f.input.axis("Horizontal"), -0.4f, 1e-5) << "the value pushed furthest wins";
    f.step();
    EXPECT_NEAR(f.input.axis("Horizontal"), 0.6f, 1e-5);
    f.input.clearVirtual(&stick);
    // Setting a value under a new name is enough to make the axis exist, and it can be read before
    // the next frame begins.
    f.input.setVirtualAxis(&stick, "Camera Zoom", 0.5f);
    EXPECT_TRUE(f.input.hasAxis("Camera Zoom"));
    EXPECT_EQ(f.input.axis("Camera Zoom"), 0.5f);
    // Unknown names read as zero or not pressed instead of failing.
    EXPECT_EQ(f.input.axis("No Such Axis"), 0);
    EXPECT_FALSE(f.input.button("No Such Button"));
}

TEST(InputButtons, Fire1DownHeldUpAcrossFrames) {
    struct Case {
        const char* what;
        InputEvent press, release;
    };
    const Case cases[] = {
        {"J", E::keyPressed(KeyCode::j), E::keyReleased(KeyCode::j)},
        {"Space", E::keyPressed(KeyCode::space), E::keyReleased(KeyCode::space)},
        {"left mouse", E::mousePressed(0, {5, 5}), E::mouseReleased(0, {5, 5})},
        {"gamepad A", E::gamepadPressed(GamepadButton::south),
         E::gamepadReleased(GamepadButton::south)},
    };
    for (const Case& c : cases) {
        Frame f;
        f.step(c.press);
        EXPECT_TRUE(f.input.buttonDown("Fire1")) << c.what;
        EXPECT_TRUE(f.input.button("Fire1")) << c.what;
        EXPECT_FALSE(f.input.buttonUp("Fire1")) << c.what;
        // The key is still held, but the down mark belongs to the frame of the press alone.
        f.step();
        EXPECT_FALSE(f.input.buttonDown("Fire1")) << c.what;
        EXPECT_TRUE(f.input.button("Fire1")) << c.what;
        f.step(c.release);
        EXPECT_FALSE(f.input.button("Fire1")) << c.what;
        EXPECT_TRUE(f.input.buttonUp("Fire1")) << c.what;
        f.step();
        EXPECT_FALSE(f.input.buttonUp("Fire1")) << c.what;
    }
}

TEST(InputButtons, TwoSourcesAndATapWithinOneFrame) {
    Frame f;
    f.step(E::keyPressed(KeyCode::j));
    f.step(E::keyPressed(KeyCode::space));
    // Down and up describe the button as a whole, not its keys: they come with the first source
    // pressed and the last one released.
    EXPECT_FALSE(f.input.buttonDown("Fire1")) << "already held by J";
    f.step(E::keyReleased(KeyCode::j));
    EXPECT_TRUE(f.input.button("Fire1"));
    EXPECT_FALSE(f.input.buttonUp("Fire1")) << "Space still holds it";
    f.step(E::keyReleased(KeyCode::space));
    EXPECT_TRUE(f.input.buttonUp("Fire1"));

    // A tap that fits between two frames leaves both marks, though the button is never seen as
    // held. Code that looks only at button() would miss it.
    f.step(E::keyPressed(KeyCode::j), E::keyReleased(KeyCode::j));
    EXPECT_TRUE(f.input.buttonDown("Fire1"));
    EXPECT_TRUE(f.input.buttonUp("Fire1"));
    EXPECT_FALSE(f.input.button("Fire1"));
}

// Let go and pressed again between two frames: the button goes up and down in that frame, as
// its key does, so a quick second attack is not lost.
TEST(InputButtons, ReleaseAndPressWithinOneFrameIsANewPress) {
    const struct {
        const char* what;
        InputEvent press, release;
    } cases[] = {
        {"J", E::keyPressed(KeyCode::j), E::keyReleased(KeyCode::j)},
        {"left mouse", E::mousePressed(0, {5, 5}), E::mouseReleased(0, {5, 5})},
        {"gamepad A", E::gamepadPressed(GamepadButton::south),
         E::gamepadReleased(GamepadButton::south)},
    };
    for (const auto& c : cases) {
        Frame f;
        f.step(c.press);
        f.step(c.release, c.press);
        EXPECT_TRUE(f.input.buttonUp("Fire1")) << c.what;
        EXPECT_TRUE(f.input.buttonDown("Fire1")) << c.what;
        EXPECT_TRUE(f.input.button("Fire1")) << c.what;
        f.step();
        EXPECT_FALSE(f.input.buttonDown("Fire1")) << c.what;
        EXPECT_FALSE(f.input.buttonUp("Fire1")) << c.what;
    }
    // One key let go while another of the button's keys takes over is no new press.
    Frame f;
    f.step(E::keyPressed(KeyCode::j));
    // Taken one by one, these events leave no key down for a moment. Unlike the cases above, the
    // button was held by one key before and by another after, so no mark is set.
    f.step(E::keyReleased(KeyCode::j), E::keyPressed(KeyCode::space));
    EXPECT_FALSE(f.input.buttonDown("Fire1"));
    EXPECT_FALSE(f.input.buttonUp("Fire1"));
}

TEST(InputButtons, VirtualButtonFromAWidget) {
    Frame f;
    int widget = 0;
    f.input.setVirtualButton(&widget, "Fire1", true);
    // The widget's press needs a frame to show as a down mark. It then holds without being set
    // again until clearVirtual, and the frame after that brings the up mark.
    f.step();
    EXPECT_TRUE(f.input.buttonDown("Fire1"));
    f.step();
    EXPECT_TRUE(f.input.button("Fire1"));
    f.input.clearVirtual(&widget);
    f.step();
    EXPECT_TRUE(f.input.buttonUp("Fire1"));
    EXPECT_FALSE(f.input.button("Fire1"));
}

TEST(InputKeys, ByCodeAndByName) {
    Frame f;
    f.step(E::keyPressed(KeyCode::digit3), E::keyPressed(KeyCode::escape));
    EXPECT_TRUE(f.input.keyDown("3"));
    EXPECT_TRUE(f.input.key("escape"));
    // Letter case doesn't matter in key names.
    EXPECT_TRUE(f.input.key("Escape"));
    EXPECT_FALSE(f.input.key("4"));
    EXPECT_TRUE(f.input.anyKeyDown());
    f.step(E::keyReleased(KeyCode::digit3));
    EXPECT_TRUE(f.input.keyUp(KeyCode::digit3));
    EXPECT_FALSE(f.input.key("3"));
    // Escape is still held from the frame before, so it no longer counts as newly pressed.
    EXPECT_FALSE(f.input.keyDown("escape"));
    EXPECT_FALSE(f.input.key("no such key"));

    // Starts at 1, leaving out code 0. The round trip also proves that names are unique: if two
    // codes shared one, at least one of them would come back as the other.
    for (int k = 1; k < int(KeyCode::count); ++k)
        EXPECT_EQ(keyFromName(keyName(KeyCode(k))), KeyCode(k)) << keyName(KeyCode(k));
}

TEST(InputPointer, ButtonsAndTouchesActAsThePointer) {
    Frame f;
    f.step(E::mousePressed(1, {40, 50}));
    EXPECT_TRUE(f.input.pointerButtonDown(1));
    EXPECT_FALSE(f.input.pointerButton(0));
    f.step(E::mouseReleased(1, {40, 50}));
    EXPECT_TRUE(f.input.pointerButtonUp(1));
    EXPECT_FALSE(f.input.pointerButton(1));

    // The first finger is pointer 0; a second finger does not take it over.
    f.step(E::touchBegan(7, {100, 200}));
    EXPECT_TRUE(f.input.pointerButtonDown(0));
    EXPECT_EQ(f.input.pointerPosition(), (Vec2{100, 200}));
    EXPECT_EQ(f.input.axis("Mouse X"), 0) << "fingers do not move the mouse axes";
    EXPECT_FALSE(f.input.button("Fire1")) << "a finger is not the attack button";
    // The second finger lands before the first one moves, yet the pointer stays with finger 7.
    f.step(E::touchBegan(8, {600, 300}), E::touchMoved(7, {110, 190}));
    EXPECT_EQ(f.input.pointerPosition(), (Vec2{110, 190}));
    f.step(E::touchEnded(7, {110, 190}));
    // Finger 8 is still down at this point; it neither keeps the pointer pressed nor inherits it.
    EXPECT_TRUE(f.input.pointerButtonUp(0));
    EXPECT_FALSE(f.input.pointerButton(0));
}

TEST(InputTouches, PhasesFollowTheFinger) {
    Frame f;
    f.step(E::touchBegan(3, {10, 10}));
    ASSERT_EQ(f.input.touchCount(), 1u);
    EXPECT_EQ(f.input.touches()[0].phase, TouchPhase::began);
    f.step();
    // A frame without an event for the finger makes it stationary; the touch itself stays listed.
    EXPECT_EQ(f.input.touches()[0].phase, TouchPhase::stationary);
    f.step(E::touchMoved(3, {14, 7}));
    EXPECT_EQ(f.input.touches()[0].phase, TouchPhase::moved);
    // The delta is the step since the last position, (14 - 10, 7 - 10), while startPosition keeps
    // the place of first contact.
    EXPECT_EQ(f.input.touches()[0].delta, (Vec2{4, -3}));
    EXPECT_EQ(f.input.touches()[0].startPosition, (Vec2{10, 10}));
    // An ended or canceled touch has to be seen once, so it stays in the list for this frame and
    // is gone in the next.
    f.step(E::touchCanceled(3));
    EXPECT_EQ(f.input.touches()[0].phase, TouchPhase::canceled);
    f.step();
    EXPECT_EQ(f.input.touchCount(), 0u);
}

TEST(InputGamepad, DisconnectLetsGo) {
    Frame f;
    f.step(E::gamepadPressed(GamepadButton::south), E::gamepadAxisMoved(GamepadAxis::leftX, 0.9f));
    EXPECT_TRUE(f.input.button("Fire1"));
    // No release event is sent for the button or the stick. Losing the pad has to let go of both,
    // or the player would keep attacking and walking.
    f.step(E::gamepadLost());
    EXPECT_TRUE(f.input.buttonUp("Fire1"));
    EXPECT_EQ(f.input.axis("Horizontal"), 0);
}

TEST(InputCurrent, ResetAndTheCurrentInstance) {
    // The instance in use before the test sets its own, kept to compare its address at the end.
    Input& fallback = Input::current();
    {
        Input mine;
        Input::setCurrent(&mine);
        EXPECT_EQ(&Input::current(), &mine);
        mine.feed(E::keyPressed(KeyCode::w));
        mine.beginFrame(kDt);
        EXPECT_TRUE(Input::current().key(KeyCode::w));
        // Removes all buttons first, so finding Fire1 again below can only be the work of reset.
        mine.setButtons({});
        mine.reset();
        EXPECT_FALSE(mine.key(KeyCode::w));
        EXPECT_EQ(mine.axis("Vertical"), 0);
        EXPECT_TRUE(mine.hasButton("Fire1")) << "reset brings the default buttons back";
    }
    // The inner scope has destroyed mine while it was current. Without falling back, current()
    // would refer to a dead object.
    EXPECT_EQ(&Input::current(), &fallback) << "a destroyed input is no longer current";
}
