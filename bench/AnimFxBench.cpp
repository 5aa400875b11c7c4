// What animation and effects cost a frame: a room of enemies with their controllers (events and
// transitions included), a screen's worth of particles in world space and in the space of a
// moving emitter deep in a hierarchy, and projectiles that test every particle against the
// room's colliders.

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

class Target : public Component {
public:
    Target() { onMessage("DamageToPlayer", &Target::DamageToPlayer); }
    void DamageToPlayer(int hit) { blows += hit; }
    int blows = 0;
};

std::shared_ptr<const AnimatorController> enemyController() {
    return AnimatorController::fromText("bench", R"({
      "parameters": [{"name": "run", "type": "bool"}, {"name": "hit", "type": "bool"},
                     {"name": "attack", "type": "trigger"}],
      "states": [{"name": "idle", "length": 2, "loop": true},
                 {"name": "run", "length": 0.8, "loop": true, "rootMotionSpeed": 3},
                 {"name": "attack", "length": 1.2,
                  "events": [{"time": 0.5, "function": "DamageToPlayer", "int": 1}]},
                 {"name": "hit", "length": 0.4}],
      "transitions": [
        {"from": "Any State", "to": "hit", "conditions": [{"parameter": "hit", "mode": "if"}]},
        {"from": "idle", "to": "run", "conditions": [{"parameter": "run", "mode": "if"}]},
        {"from": "run", "to": "idle", "conditions": [{"parameter": "run", "mode": "ifNot"}]},
        {"from": "idle", "to": "attack", "conditions": [{"parameter": "attack", "mode": "if"}]},
        {"from": "attack", "to": "idle", "exitTime": 1},
        {"from": "hit", "to": "idle", "exitTime": 1}]
    })")
        .value();
}

// Forty enemies (four rooms' worth awake at once), half of them running, the rest attacking.
void BM_AnimatorsFrame(benchmark::State& state) {
    World world;
    AnimationSystem::install(world);
    auto controller = enemyController();
    std::vector<Animator*> animators;
    for (int i = 0; i < 40; ++i) {
        GameObject& o = world.createObject("enemy");
        o.addComponent<Target>();
        Animator& a = o.addComponent<Animator>();
        a.setController(controller);
        animators.push_back(&a);
    }
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            if (i % 2)
                animators[i]->setBool("run", true);
            else if (frame % 60 == 0)
                animators[i]->setTrigger("attack");
        }
        world.step(1 / 60.0f);
        ++frame;
    }
}
BENCHMARK(BM_AnimatorsFrame);

// Settings of an effect that keeps `particles` in flight once it has run two seconds.
void setUpFountain(ParticleEffect& e, int particles, SimulationSpace space) {
    e.maxParticles = particles;
    e.emissionRate = static_cast<float>(particles) / 2;
    e.startLifetime = {2, 2};
    e.gravity = 0.5f;
    e.simulationSpace = space;
}

// Frame time per particle in flight, so that sizes and depths compare at a glance.
void countParticles(benchmark::State& state, std::size_t particles) {
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["per_particle"] = benchmark::Counter(
        static_cast<double>(particles),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A chain of `depth` objects below a root (an enemy carrying a torch in its hand: body, arm,
// hand, ...), each offset, turned and scaled a little; returns the deepest link.
GameObject& makeChain(World& world, GameObject& root, int depth) {
    GameObject* at = &root;
    for (int i = 0; i < depth; ++i) {
        GameObject& link = world.createObject("link", at);
        link.transform().setLocalPosition({0.1f, 0.3f, 0.05f});
        link.transform().setLocalRotation(Quat::euler(3, 7, 1));
        link.transform().setLocalScale({1.01f, 0.99f, 1.0f});
        at = &link;
    }
    return *at;
}

// The root walks and turns every frame, as a carrier does, so whatever depends on its pose is
// out of date at the start of each frame.
void walk(GameObject& root, int frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    root.transform().setPosition({std::sin(t) * 4, 0, std::cos(t) * 4});
    root.transform().setRotation(Quat::euler(0, t * 30, 0));
}

// One effect holding `range(0)` particles in flight, with gravity, in world space.
void BM_ParticlesFrame(benchmark::State& state) {
    World world;
    FxSystem::install(world);
    world.beginBatch();
    ParticleEffect& e = world.createObject("fountain").addComponent<ParticleEffect>();
    setUpFountain(e, static_cast<int>(state.range(0)), SimulationSpace::World);
    world.endBatch();
    for (int i = 0; i < 180; ++i)
        world.step(1 / 60.0f);
    for (auto _ : state)
        world.step(1 / 60.0f);
    countParticles(state, e.particleCount());
}
BENCHMARK(BM_ParticlesFrame)->Arg(1000)->Arg(5000)->Arg(20000);

// One local-space effect of `range(0)` particles on the deepest link of a chain `range(1)` deep
// below a walking root (0: on the root itself).
void BM_LocalParticlesFrame(benchmark::State& state) {
    World world;
    FxSystem::install(world);
    GameObject& root = world.createObject("carrier");
    GameObject& holder = makeChain(world, root, static_cast<int>(state.range(1)));
    world.beginBatch();
    ParticleEffect& e = holder.addComponent<ParticleEffect>();
    setUpFountain(e, static_cast<int>(state.range(0)), SimulationSpace::Local);
    world.endBatch();
    int frame = 0;
    for (; frame < 180; ++frame) {
        walk(root, frame);
        world.step(1 / 60.0f);
    }
    for (auto _ : state) {
        walk(root, frame++);
        world.step(1 / 60.0f);
    }
    countParticles(state, e.particleCount());
}
BENCHMARK(BM_LocalParticlesFrame)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1, 4, 16}})
    ->ArgNames({"particles", "depth"});

// Nested emitters: every link of a chain `range(1)` deep carries its own local-space effect
// (sparks along a burning rope), `range(0)` particles in all, below a walking root.
void BM_NestedEmittersFrame(benchmark::State& state) {
    World world;
    FxSystem::install(world);
    const int depth = static_cast<int>(state.range(1));
    const int each = static_cast<int>(state.range(0)) / depth;
    GameObject& root = world.createObject("rope");
    world.beginBatch();
    std::vector<ParticleEffect*> effects;
    GameObject* at = &root;
    for (int i = 0; i < depth; ++i) {
        at = &makeChain(world, *at, 1);
        ParticleEffect& e = at->addComponent<ParticleEffect>();
        setUpFountain(e, each, SimulationSpace::Local);
        effects.push_back(&e);
    }
    world.endBatch();
    int frame = 0;
    for (; frame < 180; ++frame) {
        walk(root, frame);
        world.step(1 / 60.0f);
    }
    for (auto _ : state) {
        walk(root, frame++);
        world.step(1 / 60.0f);
    }
    std::size_t particles = 0;
    for (const ParticleEffect* e : effects)
        particles += e->particleCount();
    countParticles(state, particles);
}
BENCHMARK(BM_NestedEmittersFrame)
    ->ArgsProduct({{1000, 5000, 20000}, {1, 4, 16}})
    ->ArgNames({"particles", "depth"});

// Archers' arrows: an effect of colliding particles in a room of 200 boxes.
void BM_CollidingParticlesFrame(benchmark::State& state) {
    World world;
    world.addSystem<PhysicsWorld>();
    FxSystem::install(world);
    for (int i = 0; i < 200; ++i) {
        GameObject& box = world.createObject("crate");
        box.transform().setPosition({float(i % 20) * 2 - 20, 0, float(i / 20) * 2 + 5});
        box.addComponent<BoxCollider>().isStatic = true;
    }
    world.beginBatch();
    ParticleEffect& e = world.createObject("bow").addComponent<ParticleEffect>();
    e.emissionRate = static_cast<float>(state.range(0));
    e.startLifetime = {1, 1};
    e.startSpeed = {8, 8};
    e.simulationSpace = SimulationSpace::World;
    e.collision.enabled = true;
    e.collision.killOnHit = false;
    world.endBatch();
    for (int i = 0; i < 60; ++i)
        world.step(1 / 60.0f);
    for (auto _ : state)
        world.step(1 / 60.0f);
    state.counters["particles"] = static_cast<double>(e.particleCount());
}
BENCHMARK(BM_CollidingParticlesFrame)->Arg(50)->Arg(200);

} // namespace
