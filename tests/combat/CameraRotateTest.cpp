// The orbit camera on a small scene built in code: drags turn it about the world's vertical
// through the origin and the turn fades out; the secondary button toggles the zoom.

#include "combat/CameraRotate.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 0.02f;
using E = engine::InputEvent;

class CameraRotateTest : public ::testing::Test {
protected:
    // The camera starts at (0, 3, -10), so the radius of 10 and the height of 3 checked later come
    // from here, and 40 is the field of view that unzooming must restore.
    void SetUp() override {
        engine::Input::setCurrent(&input);
        auto& camObject = world.createObject("camera");
        camObject.transform().setPosition({0, 3, -10});
        camera = &camObject.addComponent<engine::Camera>();
        camera->fieldOfView = 40;
        rotate = &world.createObject("rig").addComponent<CameraRotate>();
        rotate->cam = &camObject;
    }
    // The current input is a global pointer to a member of this fixture, so it is cleared before
    // that member is destroyed.
    void TearDown() override { engine::Input::setCurrent(nullptr); }

    // Events are fed in argument order before beginFrame, so the world step that follows sees them
    // in the same frame. With no arguments it just lets 0.02 s pass.
    template <class... Events>
    void frame(Events... events) {
        (input.feed(events), ...);
        input.beginFrame(kFrame);
        world.step(kFrame);
    }
    engine::Vec3 where() const { return camera->transform().position(); }
    // Radians from +z toward +x. The start position gives atan2(0, -10), which is pi.
    float bearing() const { return std::atan2(where().x, where().z); }

    engine::Input input;
    engine::World world;
    engine::Camera* camera = nullptr;
    CameraRotate* rotate = nullptr;
};

TEST_F(CameraRotateTest, ADragOrbitsAboutTheOriginAndTheTurnFadesOut) {
    frame(E::mouseMoved({0, 0}, {40, 0}));
    EXPECT_EQ(rotate->rotationVelocity.x, 0) << "a move without a button held does not orbit";
    const float start = bearing();

    frame(E::mousePressed(0, {0, 0}), E::mouseMoved({40, 0}, {40, 0}));
    EXPECT_GT(rotate->rotationVelocity.x, 0);
    frame(E::mouseReleased(0, {40, 0}));
    const float turned = bearing();
    EXPECT_NE(turned, start);
    EXPECT_NEAR(std::hypot(where().x, where().z), 10, 1e-3f) << "the radius is kept";
    EXPECT_NEAR(where().y, 3, 1e-4f) << "and the height";

    // 200 frames are 4 s of simulated time, enough for the remaining velocity to fall below the
    // tolerance.
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_NEAR(rotate->rotationVelocity.x, 0, 1e-4f);
    const float settled = bearing();
    frame();
    EXPECT_NEAR(bearing(), settled, 1e-5f) << "the orbit comes to rest";

    // Still looking at the pivot.
    engine::Vec3 toPivot = (rotate->pivot - where()).normalized();
    // Both vectors have unit length, so a dot product of 1 means the view points straight at the
    // pivot.
    EXPECT_NEAR(engine::dot(camera->transform().forward(), toPivot), 1, 1e-4f);
}

TEST_F(CameraRotateTest, TheSecondaryButtonTogglesTheZoomAndTheViewFollows) {
    frame(E::mousePressed(1, {0, 0}));
    EXPECT_TRUE(rotate->isZoomed);
    EXPECT_LT(camera->fieldOfView, 40);
    EXPECT_GT(camera->fieldOfView, 22) << "the view moves there over time";
    // The button is let go here so that the later press counts as a new one and toggles back.
    frame(E::mouseReleased(1, {0, 0}));
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_NEAR(camera->fieldOfView, 22, 1e-3f);
    frame(E::mousePressed(1, {0, 0}));
    EXPECT_FALSE(rotate->isZoomed);
    frame(E::mouseReleased(1, {0, 0}));
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_NEAR(camera->fieldOfView, 40, 1e-3f);
}

} // namespace
