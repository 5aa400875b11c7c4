// What animation and effects cost a frame: a room of enemies with their controllers (events and
// transitions included), a screen's worth of particles, and projectiles that test every particle
// against the room's colliders.

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Target : public Component {
public:
    Target() { onMessage("DamageToPlayer", &Target::DamageToPlayer); }
    void DamageToPlayer(int hit) { blows += hit; }
    int blows = 0;
};

std::shared_ptr<const AnimatorController> enemyController() {
    std::string error;
    return AnimatorController::fromJson(nlohmann::json::parse(R"({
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
    })"),
                                        "bench", error);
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

// One effect holding `range` particles in flight, with gravity, in world space.
void BM_ParticlesFrame(benchmark::State& state) {
    World world;
    FxSystem::install(world);
    world.beginBatch();
    ParticleEffect& e = world.createObject("fountain").addComponent<ParticleEffect>();
    e.maxParticles = static_cast<int>(state.range(0));
    e.emissionRate = static_cast<float>(state.range(0)) / 2;
    e.startLifetime = {2, 2};
    e.gravity = 0.5f;
    e.simulationSpace = SimulationSpace::World;
    world.endBatch();
    for (int i = 0; i < 180; ++i)
        world.step(1 / 60.0f);
    for (auto _ : state)
        world.step(1 / 60.0f);
    state.counters["particles"] = static_cast<double>(e.particleCount());
}
BENCHMARK(BM_ParticlesFrame)->Arg(1000)->Arg(5000);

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
