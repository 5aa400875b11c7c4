/*
 * Turns input into movement, facing and a timed sword swing. At start the body, arm and sword are
 * looked up once; each update then runs movement before the swing with the same frame time.
 * Movement writes the hero's own transform or body, the swing only the local rotations of arm and
 * sword, so both can go on together.
 */
#include "app/ShowcaseHero.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace app {

// The rest rotations must be taken before any swing, since each swing pose is built on them. A
// child that is not found leaves its reference empty, and the swing skips it.
void ShowcaseHero::start() {
    body_ = gameObject().getComponent<engine::CharacterBody>();
    if (engine::GameObject* a = gameObject().findChild(arm)) {
        arm_ = *a;
        armRest_ = a->transform().localRotation();
    }
    if (engine::GameObject* s = gameObject().findChild(sword)) {
        sword_ = *s;
        swordRest_ = s->transform().localRotation();
    }
}

void ShowcaseHero::update() {
    float dt = world().time().deltaTime;
    run(dt);
    swing(dt);
}

void ShowcaseHero::run(float dt) {
    const engine::Input& input = engine::Input::current();
    engine::Vec3 stick{input.axis("Horizontal"), 0, input.axis("Vertical")};
    // Leaving here also keeps the last facing: a zero direction would give an angle of 0 below and
    // turn the hero.
    if (stick.length() < 0.05f) return;
    // A diagonal of (1, 1) has length 1.41 and would run faster; shorter tilts stay as they are
    // and run slower.
    if (stick.length() > 1) stick = stick.normalized();
    // "Up" on the stick is away from the camera, along the floor.
    engine::Vec3 ahead{0, 0, 1}, right{1, 0, 0};
    if (engine::Camera* cam = engine::Camera::main(world())) {
        engine::Vec3 f = cam->transform().forward();
        f.y = 0;
        // A camera looking straight down has no direction along the floor, so the world axes stay
        // in use.
        if (f.length() > 1e-3f) {
            ahead = f.normalized();
            right = engine::Vec3{ahead.z, 0, -ahead.x};
        }
    }
    engine::Vec3 way = right * stick.x + ahead * stick.z;
    engine::Vec3 step = way * (speed * dt);
    if (body_)
        body_->move(step);
    else
        transform().setPosition(transform().position() + step);
    // Turn towards the way it runs at turnSpeed, the short way round.
    float current = transform().eulerAngles().y;
    float wanted = std::atan2(way.x, way.z) * 180.0f / 3.14159265f;
    // The remainder lies within -180 to 180: from 350 to 10 degrees the difference of -340 becomes
    // 20.
    float delta = std::remainder(wanted - current, 360.0f);
    float turn = std::clamp(delta, -turnSpeed * dt, turnSpeed * dt);
    transform().setRotation(engine::Quat::euler(0, current + turn, 0));
}

void ShowcaseHero::swing(float dt) {
    // A press during a swing is dropped, not queued.
    if (!swinging() && engine::Input::current().buttonDown("Fire1")) swingTime_ = 0;
    if (!swinging()) return;
    swingTime_ += dt;
    // Capping at 1 makes the last frame's reach practically 0, so the rest pose is back before the
    // timer is cleared. With 0.4 s, the peak comes at 0.2 s.
    float t = std::min(swingTime_ / std::max(swingSeconds, 1e-3f), 1.0f);
    // Out and back: the arm lifts forward and the blade sweeps down through the front.
    float reach = std::sin(t * 3.14159265f);
    if (arm_) arm_->transform().setLocalRotation(engine::Quat::euler(-70 * reach, 0, 0) * armRest_);
    if (sword_)
        sword_->transform().setLocalRotation(engine::Quat::euler(70 * reach, -50 * reach, 0) *
                                             swordRest_);
    if (t >= 1) swingTime_ = -1;
}

// The arm and sword paths are read only in start, so changing them later has no effect.
void registerShowcaseComponents(engine::ComponentRegistry& registry) {
    registry.add<ShowcaseHero>("ShowcaseHero")
        .field("speed", &ShowcaseHero::speed, "Running speed with the stick held fully, m/s.")
        .field("turnSpeed", &ShowcaseHero::turnSpeed,
               "How fast the hero turns to the way it runs, degrees per second.")
        .field("swingSeconds", &ShowcaseHero::swingSeconds,
               "Length of one sword swing, out and back, in seconds.")
        .field("arm", &ShowcaseHero::arm, "Path under the object to the sword arm.")
        .field("sword", &ShowcaseHero::sword, "Path under the object to the sword.");
}

} // namespace app
