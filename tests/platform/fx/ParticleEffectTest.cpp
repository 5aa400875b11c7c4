/*
 * Runs particle effects in a small world, frame by frame, and checks what they emit, where their
 * particles are drawn and what their object is told. Scene builds an effect inside a batch, with
 * emission and speed at zero, and puts a Listener beside it that records the stop and collision
 * callbacks. Each test then switches on just the features it measures, advances time through
 * Scene::run or single world steps, and reads the particles back. Range adds physics and a wall
 * for the collision tests, while throughParents recomputes world positions from local transforms
 * as an independent reference.
 */
#include "platform/fx/ParticleEffect.h"

#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// What the effect's object hears.
class Listener : public Component {
public:
    void onParticleSystemStopped() override { ++stopped; }
    void onParticleCollision(GameObject& other) override { hits.push_back(other.name()); }
    int stopped = 0;
    std::vector<std::string> hits;
};

// The world must be declared before fx: members are initialised in declaration order, and the
// constructor installs the system into the world.
struct Scene {
    World world;
    FxSystem& fx;

    // The limit on a frame's length is raised so that the long single frames used below, up to 2.5
    // s, reach the effects whole.
    Scene() : fx(FxSystem::install(world)) { world.time().maximumDeltaTime = 10; }

    // An effect set up before it is switched on, as a scene file does.
    ParticleEffect& effect(const char* name, const std::function<void(ParticleEffect&)>& setUp,
                           GameObject* parent = nullptr) {
        // Everything up to endBatch happens before the object comes alive, so setUp can still
        // decide things that count at the start, such as playOnAwake or a burst at time 0.
        world.beginBatch();
        GameObject& o = world.createObject(name, parent);
        ParticleEffect& e = o.addComponent<ParticleEffect>();
        o.addComponent<Listener>();
        // A still, silent effect is the starting point; setUp runs afterwards and can override
        // both values.
        e.emissionRate = 0;
        e.startSpeed = {0, 0};
        setUp(e);
        world.endBatch();
        return e;
    }
    void run(float seconds, float dt = 0.1f) {
        // The small margin absorbs the rounding of repeated float additions, which could otherwise
        // add a step: run(1) takes ten steps of 0.1 s. With zero seconds the loop takes no step at
        // all.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world.step(dt);
    }
};

Listener& listener(ParticleEffect& e) {
    // The result of getComponent is dereferenced unchecked, so the effect has to come from
    // Scene::effect, which adds the Listener.
    return *e.gameObject().getComponent<Listener>();
}

} // namespace

TEST(ParticleBursts, EmitTheirCountOncePerCycleForAnyFrameSlicing) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> frames;
        std::size_t expected;
    };
    // One cycle gives 30 + 10 = 40. Looping for 2.1 s passes the start burst at 0, 1 and 2 s and
    // the second one at 0.5 and 1.5 s: 3 * 30 + 2 * 10 = 110. How the time is cut into frames must
    // not change either sum.
    const Case cases[] = {
        {"one cycle, small frames", false, std::vector<float>(25, 0.1f), 40},
        {"one cycle, one frame", false, {2.5f}, 40},
        {"before the second burst", false, {0.25f}, 30},
        {"looping, small frames", true, std::vector<float>(21, 0.1f), 110},
        {"looping, one frame over two cycles", true, {2.1f}, 110},
    };
    for (const auto& c : cases) {
        Scene s;
        ParticleEffect& e = s.effect("sparks", [&](ParticleEffect& e) {
            e.duration = 1;
            e.loop = c.loop;
            // Particles outlive the longest run of 2.5 s, so the number alive equals the number
            // emitted.
            e.startLifetime = {10, 10};
            e.bursts = {{0, 30}, {0.5f, 10}};
        });
        for (float dt : c.frames)
            s.world.step(dt);
        EXPECT_EQ(e.particleCount(), c.expected) << c.name;
    }
}

TEST(ParticleEmission, RateSpreadsParticlesOverTheFrame) {
    Scene s;
    ParticleEffect& e = s.effect("stream", [](ParticleEffect& e) {
        e.emissionRate = 10;
        e.startSpeed = {1, 1};
        e.startLifetime = {10, 10};
        e.shape.type = EmitterShapeType::Box;
        // A box without size puts each birth at the emitter's origin, so the distance flown is
        // speed times age and nothing else.
        e.shape.size = {0, 0, 0};
        e.simulationSpace = SimulationSpace::World;
    });
    s.world.step(0.55f); // one frame: particles born at 0.1, 0.2, ... 0.5 s
    ASSERT_EQ(e.particleCount(), 5u);
    std::vector<float> ages;
    for (const auto& p : e.particles()) {
        ages.push_back(p.age);
        EXPECT_NEAR(p.worldPosition.z, p.age, 1e-4f); // flew 1 m/s since its birth
    }
    // Sorted so that the check doesn't depend on the order of the particle list. At 0.55 s the
    // births at 0.5, 0.4, ... 0.1 s have ages 0.05, 0.15, ... 0.45 s.
    std::sort(ages.begin(), ages.end());
    for (std::size_t i = 0; i < ages.size(); ++i)
        EXPECT_NEAR(ages[i], 0.05f + 0.1f * i, 1e-4f);
}

TEST(ParticleSpace, WorldParticlesStayBehindLocalOnesFollow) {
    Scene s;
    auto setUp = [](SimulationSpace space) {
        return [space](ParticleEffect& e) {
            e.bursts = {{0, 1}};
            e.startLifetime = {10, 10};
            e.shape.type = EmitterShapeType::Box;
            e.shape.size = {0, 0, 0};
            e.simulationSpace = space;
        };
    };
    ParticleEffect& world = s.effect("world", setUp(SimulationSpace::World));
    ParticleEffect& local = s.effect("local", setUp(SimulationSpace::Local));
    // Both particles are born at the origin in this step, before the objects move. Their speed is
    // zero, so any later change of position comes from the object alone.
    s.world.step(0.1f);
    world.transform().setPosition({5, 0, 0});
    local.transform().setPosition({5, 0, 0});
    s.world.step(0.1f);
    EXPECT_TRUE(nearlyEqual(world.particles()[0].worldPosition, {0, 0, 0}));
    EXPECT_TRUE(nearlyEqual(local.particles()[0].worldPosition, {5, 0, 0}));
    // Drawn positions follow an object moved after the effects ran, too (lateUpdate).
    local.transform().setPosition({7, 0, 0});
    // Called by itself, without a world step: no time passes, and only the drawn positions are
    // brought up to date.
    s.fx.lateUpdate(s.world, 0);
    EXPECT_TRUE(nearlyEqual(local.particles()[0].worldPosition, {7, 0, 0}));
}

TEST(ParticleStop, EffectThatEndsByItselfTellsItsObjectOnce) {
    Scene s;
    ParticleEffect& e = s.effect("puff", [](ParticleEffect& e) {
        e.duration = 0.5f;
        e.loop = false;
        e.emissionRate = 20;
        e.startLifetime = {0.3f, 0.3f};
    });
    // Emission ends at 0.5 s, but particles born shortly before that live 0.3 s longer. At 0.7 s
    // the effect therefore still counts as playing although it emits nothing, and its object
    // hasn't been told yet.
    s.run(0.7f);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_FALSE(e.isEmitting());
    EXPECT_GT(e.particleCount(), 0u);
    EXPECT_EQ(listener(e).stopped, 0);
    // Runs far past the end, so a callback repeated each frame after the stop would show up as a
    // count above 1.
    s.run(2);
    EXPECT_EQ(listener(e).stopped, 1);
    EXPECT_TRUE(e.isStopped());
    EXPECT_EQ(e.particleCount(), 0u);

    e.play(); // every play-through that ends tells again
    s.run(2);
    EXPECT_EQ(listener(e).stopped, 2);
}

TEST(ParticleStop, StoppingEndsEmissionAndTellsWhenTheLastParticleIsGone) {
    struct Case {
        const char* name;
        bool clear;
        float secondsToRest;
    };
    // With particles living 1 s, the youngest one at the stop is gone about 1 s later. When
    // cleared there is nothing to wait for, and the next frame brings the callback.
    for (const Case c : {Case{"particles live out", false, 1.0f}, Case{"cleared", true, 0.1f}}) {
        Scene s;
        ParticleEffect& e = s.effect("aura", [](ParticleEffect& e) {
            e.emissionRate = 10;
            e.startLifetime = {1, 1};
        });
        s.run(1);
        e.stop(true, c.clear);
        // The state changes at the call itself; the callback comes later, from a world step.
        EXPECT_TRUE(e.isStopped()) << c.name;
        EXPECT_EQ(e.particleCount() == 0, c.clear) << c.name;
        // For the cleared case this is zero seconds, so no step runs and the check below shows
        // that stop() itself doesn't call the listener.
        s.run(c.secondsToRest - 0.1f);
        EXPECT_EQ(listener(e).stopped, 0) << c.name;
        // Three short steps of 0.05 s reach just past the expected moment, leaving room for
        // rounding in the particle ages.
        s.run(0.1f + 0.05f, 0.05f);
        EXPECT_EQ(listener(e).stopped, 1) << c.name;
        s.run(1);
        EXPECT_EQ(listener(e).stopped, 1) << c.name;
    }

    // Switching the object off is not the effect stopping.
    Scene s;
    ParticleEffect& e = s.effect("aura", [](ParticleEffect& e) { e.emissionRate = 10; });
    s.run(0.5f);
    // Deactivation drops the particles at once or by the next frames, yet the listener must stay
    // silent, unlike after stop() with clearing.
    e.gameObject().setActive(false);
    s.run(1);
    EXPECT_EQ(listener(e).stopped, 0);
    EXPECT_EQ(e.particleCount(), 0u);
}

TEST(ParticlePlayback, PauseFreezesAndTimeCanBeSet) {
    Scene s;
    ParticleEffect& e = s.effect("shield", [](ParticleEffect& e) {
        e.duration = 10;
        e.loop = false;
        e.emissionRate = 5;
        e.startSpeed = {1, 1};
        // Longer than all the time simulated here, so the count can only grow by emission and
        // doesn't fall through ageing.
        e.startLifetime = {20, 20};
    });
    s.run(3);
    EXPECT_NEAR(e.time(), 3, 1e-3f);
    e.pause();
    EXPECT_TRUE(e.isPaused());
    EXPECT_FALSE(e.isPlaying());
    const std::size_t count = e.particleCount();
    // A copy of the position, so it keeps the value from before the pause.
    const Vec3 first = e.particles()[0].worldPosition;
    s.run(2);
    EXPECT_NEAR(e.time(), 3, 1e-3f);
    EXPECT_EQ(e.particleCount(), count);
    EXPECT_EQ(e.particles()[0].worldPosition, first);

    // Setting the time moves the clock without emitting for the stretch skipped: going from 3 to 7
    // s adds no particles. The following second at 5 per second then adds exactly 5.
    e.setTime(7);
    e.play();
    EXPECT_TRUE(e.isPlaying());
    s.run(1);
    EXPECT_NEAR(e.time(), 8, 1e-3f);
    EXPECT_EQ(e.particleCount(), count + 5);
    EXPECT_EQ(listener(e).stopped, 0);

    e.setTime(25); // beyond the duration: the emission is over at once
    // The time is clamped to the duration, so 25 becomes 10.
    EXPECT_NEAR(e.time(), 10, 1e-6f);
    s.run(0.1f);
    EXPECT_FALSE(e.isEmitting());
    // The particles live 20 s, so without clearing them the stop callback would not arrive in the
    // next frame.
    e.stop(true, true);
    s.run(0.1f);
    EXPECT_EQ(listener(e).stopped, 1);
}

TEST(ParticlePlayback, ChildrenFollowTheirParent) {
    Scene s;
    auto still = [](ParticleEffect& e) {
        // Nothing starts by itself, so each state checked below results from an explicit call.
        e.playOnAwake = false;
        e.emissionRate = 10;
    };
    ParticleEffect& parent = s.effect("burst", still);
    ParticleEffect& child = s.effect("smoke", still, &parent.gameObject());
    ParticleEffect& grandchild = s.effect("embers", still, &child.gameObject());
    EXPECT_TRUE(parent.isStopped() && child.isStopped() && grandchild.isStopped());

    parent.play();
    EXPECT_TRUE(parent.isPlaying() && child.isPlaying() && grandchild.isPlaying());
    // Passing false limits the call to this effect; by default play and stop reach all the way
    // down, as the grandchild shows.
    parent.pause(false);
    EXPECT_TRUE(parent.isPaused() && child.isPlaying());
    parent.stop();
    EXPECT_TRUE(parent.isStopped() && child.isStopped() && grandchild.isStopped());
    // Started alone, a child affects neither the effect above it nor the one below.
    child.play(false);
    EXPECT_TRUE(parent.isStopped() && child.isPlaying() && grandchild.isStopped());
}

TEST(ParticleTime, TimeScaleZeroFreezesEffects) {
    Scene s;
    ParticleEffect& e = s.effect("fire", [](ParticleEffect& e) {
        e.emissionRate = 10;
        e.startSpeed = {2, 2};
        e.gravity = 1;
        e.startLifetime = {0.5f, 0.5f};
        e.duration = 1;
        e.loop = false;
    });
    s.run(0.3f);
    const std::size_t count = e.particleCount();
    std::vector<Vec3> where;
    for (const auto& p : e.particles())
        where.push_back(p.worldPosition);
    const float time = e.time();

    s.world.setTimeScale(0);
    // Five seconds exceed both the duration of 1 s and the lifetime of 0.5 s, so any unscaled time
    // getting through would end the effect.
    s.run(5);
    // Exact equality on purpose: with a scale of zero nothing may be added, not even a rounding
    // error.
    EXPECT_EQ(e.time(), time);
    ASSERT_EQ(e.particleCount(), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(e.particles()[i].worldPosition, where[i]);
    EXPECT_EQ(listener(e).stopped, 0);

    s.world.setTimeScale(1);
    // Together with the first 0.3 s this passes 1.5 s, when the last particle must have died, so
    // the effect resumed where it froze and then ended.
    s.run(2);
    EXPECT_EQ(listener(e).stopped, 1);
}

namespace {

// Where a point of an object's own space is in the world, one parent at a time.
Vec3 throughParents(const GameObject& o, Vec3 point) {
    // Each turn takes the point from one object's space to its parent's by scaling, then rotating,
    // then moving; another order gives other results. With a hand at (0.4, 1.2, 0.3) under an
    // unturned carrier at (1, 0, 2), the hand's origin becomes (1.4, 1.2, 2.3). Only local values
    // are read, so a stale world transform can't slip into the reference.
    for (const GameObject* at = &o; at; at = at->parent()) {
        const Transform& t = at->transform();
        point = t.localPosition() + t.localRotation() * scale(t.localScale(), point);
    }
    return point;
}

void expectDrawnWhereTheyFly(const ParticleEffect& e, const std::string& when) {
    // Without this an effect that has no particles would pass, since the loop below would check
    // nothing. A failure leaves only this helper; the calling test goes on.
    ASSERT_GT(e.particleCount(), 0u) << when;
    for (const Particle& p : e.particles())
        EXPECT_TRUE(nearlyEqual(p.worldPosition, throughParents(e.gameObject(), p.position)))
            << when << ": drawn at " << p.worldPosition.x << ", " << p.worldPosition.y << ", "
            << p.worldPosition.z;
}

} // namespace

// A torch in a hand below a walking carrier: whatever moves above the effect between frames (or
// after the effects ran), its local-space particles are drawn where that puts them.
TEST(ParticleSpace, LocalParticlesFollowEveryAncestor) {
    struct Case {
        const char* name;
        std::function<void(GameObject& carrier, GameObject& hand, GameObject& other)> change;
    };
    const Case cases[] = {
        {"carrier walks",
         [](GameObject& c, GameObject&, GameObject&) {
             c.transform().translate({0, 0, 1.5f});
         }},
        {"carrier turns",
         [](GameObject& c, GameObject&, GameObject&) {
             c.transform().rotate({0, 40, 0});
         }},
        {"hand turns and grows",
         [](GameObject&, GameObject& h, GameObject&) {
             h.transform().rotate({15, 0, 30});
             // The growth adds up: change runs four times per case, so the scale ends at 1.2 to
             // the fourth power, about 2.07.
             h.transform().setLocalScale(h.transform().localScale() * 1.2f);
         }},
        {"hand passed to another carrier and back",
         [](GameObject& c, GameObject& h, GameObject& o) {
             // Each call swaps the parent. The hand is with the other object after the first and
             // third call and back with the carrier after the second and fourth, which is the late
             // one.
             h.setParent(h.parent() == &o ? &c : &o, false);
         }},
        {"carrier placed below another object",
         [](GameObject& c, GameObject&, GameObject& o) {
             // Also a toggle, so the hierarchy above the effect gets deeper and shallower in turn,
             // two levels above the effect's own parent link.
             c.setParent(c.parent() ? nullptr : &o, false);
         }},
    };
    for (const auto& c : cases) {
        Scene s;
        GameObject& carrier = s.world.createObject("carrier");
        carrier.transform().setPosition({1, 0, 2});
        GameObject& hand = s.world.createObject("hand", &carrier);
        hand.transform().setLocalPosition({0.4f, 1.2f, 0.3f});
        hand.transform().setLocalRotation(Quat::euler(0, 0, 20));
        GameObject& other = s.world.createObject("other");
        // Position, rotation and scale all differ from the carrier's, so particles still drawn
        // through the former parent would miss by a wide margin.
        other.transform().setPosition({-5, 1, 0});
        other.transform().setRotation(Quat::euler(0, 90, 0));
        other.transform().setLocalScale({2, 2, 2});
        ParticleEffect& e = s.effect(
            "torch",
            [](ParticleEffect& e) {
                e.bursts = {{0, 20}};
                e.startSpeed = {1, 3};
                e.startLifetime = {10, 10};
                e.gravity = 0.2f;
                e.shape.type = EmitterShapeType::Sphere;
                e.simulationSpace = SimulationSpace::Local;
            },
            &hand);
        s.world.step(0.1f);
        expectDrawnWhereTheyFly(e, std::string(c.name) + ", first frame");
        for (int frame = 0; frame < 3; ++frame) {
            c.change(carrier, hand, other);
            s.world.step(0.1f);
            expectDrawnWhereTheyFly(e, std::string(c.name) + ", next frame");
        }
        c.change(carrier, hand, other); // after the effects ran: drawn positions catch up
        s.fx.lateUpdate(s.world, 0);
        expectDrawnWhereTheyFly(e, std::string(c.name) + ", late in the frame");
    }
}

// World-space sparks from a torch carried around: each frame's new particles start at the torch
// and fly along it as it is in that frame, wherever the frames before left it.
TEST(ParticleSpace, WorldParticlesStartWhereTheEmitterIsThatFrame) {
    const std::function<void(Transform&)> changes[] = {
        [](Transform& carrier) {
            carrier.translate({0.5f, 0, 1});
        },
        [](Transform& carrier) {
            carrier.rotate({0, 35, 10});
        },
    };
    for (const auto& change : changes) {
        Scene s;
        GameObject& carrier = s.world.createObject("carrier");
        GameObject& hand = s.world.createObject("hand", &carrier);
        hand.transform().setLocalPosition({0.4f, 1.2f, 0.3f});
        ParticleEffect& e = s.effect(
            "torch",
            [](ParticleEffect& e) {
                e.emissionRate = 15; // one or two a frame
                e.startSpeed = {2, 2};
                e.startLifetime = {10, 10};
                e.shape.type = EmitterShapeType::Cone;
                e.shape.radius = 0;
                e.shape.angle = 0; // straight out along the torch
                e.simulationSpace = SimulationSpace::World;
            },
            &hand);
        for (int frame = 0; frame < 5; ++frame) {
            // The carrier moves before each step, the first included, so the emitter is never
            // where the previous frame left it.
            change(carrier.transform());
            s.world.step(0.1f);
            const Transform& torch = e.transform();
            // Births are 1/15 s apart, about 0.067 s, so each frame of 0.1 s has at least one, and
            // the youngest particle belongs to the current frame.
            const auto newest = std::min_element(
                e.particles().begin(), e.particles().end(),
                [](const Particle& a, const Particle& b) { return a.age < b.age; });
            // On an empty list min_element returns end, which must not be dereferenced below.
            ASSERT_NE(newest, e.particles().end());
            EXPECT_TRUE(nearlyEqual(newest->velocity, torch.forward() * 2)) << "frame " << frame;
            // A particle born within the frame has already flown for its age: at 2 m/s and an age
            // of 0.03 s it is 0.06 m ahead of the torch.
            EXPECT_TRUE(nearlyEqual(newest->position,
                                    torch.position() + torch.forward() * (2 * newest->age)))
                << "frame " << frame;
        }
    }
}

TEST(ParticleRandom, SameSeedSameParticles) {
    Scene s;
    auto setUp = [](ParticleEffect& e) {
        e.randomSeed = 42;
        e.bursts = {{0, 20}};
        e.startSpeed = {1, 4};
        e.startSize = {0.1f, 0.5f};
        e.shape.type = EmitterShapeType::Sphere;
    };
    ParticleEffect& a = s.effect("a", setUp);
    ParticleEffect& b = s.effect("b", setUp);
    ParticleEffect& c = s.effect("c", [&](ParticleEffect& e) {
        setUp(e);
        e.randomSeed = 0; // one handed out by the world: a different stream
    });
    s.run(0.2f);
    ASSERT_EQ(a.particleCount(), 20u);
    bool differs = false;
    // Compared index by index and without tolerance: equal seeds must give the same values in the
    // same order.
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(a.particles()[i].worldPosition, b.particles()[i].worldPosition);
        EXPECT_EQ(a.particles()[i].size, b.particles()[i].size);
        // One differing position is enough, as a few values could coincide by chance.
        differs = differs || !(a.particles()[i].worldPosition == c.particles()[i].worldPosition);
        const Particle& p = a.particles()[i];
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.5f);
    }
    EXPECT_TRUE(differs);
}

namespace {

// Member order matters: the physics system is added to the world of s, and the wall is created in
// it after that, so its collider finds physics in place.
struct Range {
    Scene s;
    PhysicsWorld& physics;
    GameObject& wall;

    Range() : physics(s.world.addSystem<PhysicsWorld>()), wall(s.world.createObject("wall")) {
        wall.setLayer(5);
        wall.transform().setPosition({0, 0, 3});
        // Centred at z 3 and 0.5 deep, the wall has its near face at 2.75.
        wall.addComponent<BoxCollider>().size = {4, 4, 0.5f};
    }
    // Three particles flying at the wall along +Z, 10 m/s.
    ParticleEffect& volley(std::uint32_t mask, bool kill) {
        return s.effect("bow", [=](ParticleEffect& e) {
            e.bursts = {{0, 3}};
            e.startSpeed = {10, 10};
            // Longer than the runs of 1 s, so a particle that is missing afterwards was removed by
            // a hit.
            e.startLifetime = {3, 3};
            e.shape.type = EmitterShapeType::Box;
            // The volley starts within 0.5 m of the axis and the wall reaches 2 m to each side, so
            // all three particles meet it.
            e.shape.size = {1, 1, 0};
            e.simulationSpace = SimulationSpace::World;
            e.collision.enabled = true;
            e.collision.layerMask = mask;
            e.collision.radius = 0.05f;
            e.collision.killOnHit = kill;
            e.collision.bounce = 0.5f;
        });
    }
};

} // namespace

TEST(ParticleCollision, HitsTellTheEmitterOncePerParticleWithTheObjectHit) {
    Range r;
    ParticleEffect& e = r.volley(layerBit(5), true);
    // At 10 m/s a frame of 0.02 s covers 0.2 m, and the whole second 10 m, far beyond the wall.
    r.s.run(1, 0.02f);
    EXPECT_EQ(listener(e).hits, (std::vector<std::string>{"wall", "wall", "wall"}));
    EXPECT_EQ(e.particleCount(), 0u); // killed on the hit
}

TEST(ParticleCollision, BouncingParticleCountsOnceAndTurnsBack) {
    Range r;
    ParticleEffect& e = r.volley(layerBit(5), false);
    // With a radius of 0.05 the contact is at z 2.7, after about 0.27 s. Bounce 0.5 turns 10 m/s
    // into -5, and the remaining 0.73 s carry the particle back to about z -0.95.
    r.s.run(1, 0.02f);
    EXPECT_EQ(listener(e).hits.size(), 3u);
    ASSERT_EQ(e.particleCount(), 3u);
    for (const auto& p : e.particles()) {
        EXPECT_LT(p.velocity.z, 0);         // turned around
        EXPECT_LT(p.worldPosition.z, 2.8f); // and left the wall's face (z 2.75)
        EXPECT_NEAR(p.velocity.z, -5, 1e-3f);
    }
}

// The same volley from a local-space bow held by an archer turned towards the wall: the bounce
// works in the world and is kept in the bow's space.
TEST(ParticleCollision, LocalParticlesBounceOffTheWallTheirParentFaces) {
    Range r;
    r.wall.transform().setPosition({3, 0, 0});
    // Turned with the archer, so the wall's broad side faces the volley and its thin side lies
    // along X, with the near face at x 2.75.
    r.wall.transform().setRotation(Quat::euler(0, 90, 0));
    GameObject& archer = r.s.world.createObject("archer");
    archer.transform().setRotation(Quat::euler(0, 90, 0)); // the bow's +Z is the world's +X
    ParticleEffect& e = r.volley(layerBit(5), false);
    e.gameObject().setParent(&archer, false);
    // Overrides the world space set by volley, before the first step runs.
    e.simulationSpace = SimulationSpace::Local;
    r.s.run(1, 0.02f);
    EXPECT_EQ(listener(e).hits.size(), 3u);
    ASSERT_EQ(e.particleCount(), 3u);
    for (const auto& p : e.particles()) {
        EXPECT_NEAR(p.velocity.z, -5, 1e-3f); // turned around, in the bow's space
        EXPECT_LT(p.worldPosition.x, 2.8f);   // and back off the wall's face in the world
        EXPECT_TRUE(nearlyEqual(p.worldPosition, throughParents(e.gameObject(), p.position)));
    }
}

TEST(ParticleCollision, LayersOutsideTheMaskAreFlownThrough) {
    Range r;
    // The wall is on layer 5, in neither bit. Killing is on, so a wrongly counted hit would also
    // show in the number of particles.
    ParticleEffect& e = r.volley(layerBit(6) | layerBit(0), true);
    r.s.run(1, 0.02f);
    EXPECT_TRUE(listener(e).hits.empty());
    EXPECT_EQ(e.particleCount(), 3u);
    // Past the wall's far face at z 3.25, so the particles really crossed it.
    EXPECT_GT(e.particles()[0].worldPosition.z, 5);
}

TEST(ParticleColour, TurnsFromStartToEndColourOverItsLife) {
    Scene s;
    ParticleEffect& e = s.effect("embers", [](ParticleEffect& e) {
        e.bursts = {{0, 1}};
        e.startLifetime = {2, 2};
        e.startColor = {1, 0.5f, 0, 1};
        e.endColor = {1, 0.5f, 0, 0};
        e.colorOverLifetime = true;
        e.loop = false;
    });
    s.run(1.0f);
    ASSERT_EQ(e.particleCount(), 1u);
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.color.a, 1 - p.age / 2, 1e-4f); // halfway through its life: half faded
    // The tolerance allows for one frame of 0.1 s in the particle's age, which shifts alpha by 0.1
    // / 2 = 0.05.
    EXPECT_NEAR(p.color.a, 0.5f, 0.06f);
    // Start and end share the same green, so blending must leave it unchanged.
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
}
