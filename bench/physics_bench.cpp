// Costs of the physics world: queries among level-sized collider counts, and a physics step of a
// busy room (enemies, bats and projectiles moving through trigger volumes).

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// A deterministic spread of points over a 60 x 60 m floor.
struct Scatter {
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    float next(float lo, float hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * float(state >> 40) / float(1u << 24);
    }
    Vec3 point() { return {next(-30, 30), next(0, 2), next(-30, 30)}; }
};

struct Level {
    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();
    std::vector<GameObject*> movers;
    Scatter scatter;

    // Colliders of the three convex kinds in turn, each on layer 0 or the strikeable layer.
    void addColliders(int count, bool trigger, bool moving) {
        world.beginBatch();
        for (int i = 0; i < count; ++i) {
            GameObject& o = world.createObject("c");
            o.transform().setPosition(scatter.point());
            o.setLayer(i % 3 == 0 ? 12 : 0);
            Collider* c = nullptr;
            switch (i % 3) {
            case 0:
                c = &o.addComponent<BoxCollider>();
                break;
            case 1:
                c = &o.addComponent<SphereCollider>();
                break;
            default:
                c = &o.addComponent<CapsuleCollider>();
                break;
            }
            c->isTrigger = trigger;
            c->isStatic = !moving;
            if (moving) movers.push_back(&o);
        }
        world.endBatch();
        physics.step();
    }
};

void BM_OverlapSphere1000Among500(benchmark::State& state) {
    Level level;
    level.addColliders(500, false, false);
    std::vector<Vec3> centers;
    for (int i = 0; i < 1000; ++i)
        centers.push_back(level.scatter.point());
    std::size_t found = 0;
    for (auto _ : state) {
        for (const Vec3& c : centers)
            found += level.physics.overlapSphere(c, 1.5f).size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["hits/query"] = double(found) / double(state.iterations() * 1000);
}
BENCHMARK(BM_OverlapSphere1000Among500)->Unit(benchmark::kMicrosecond);

// One physics step with 200 moving colliders and 50 trigger volumes; the move of the objects by
// "game code" is part of the frame and of the measured time.
void BM_StepWith200MovingAnd50Triggers(benchmark::State& state) {
    Level level;
    level.addColliders(50, true, true);
    level.movers.clear(); // the volumes stay put (but are not marked static)
    level.addColliders(200, false, true);
    struct Count : Component {
        long calls = 0;
        void onTriggerEnter(Collider&) override { ++calls; }
        void onTriggerStay(Collider&) override { ++calls; }
        void onTriggerExit(Collider&) override { ++calls; }
    };
    auto& counter = level.movers.front()->addComponent<Count>();
    long steps = 0;
    for (auto _ : state) {
        float phase = float(steps++) * 0.02f;
        for (std::size_t i = 0; i < level.movers.size(); ++i) {
            Transform& t = level.movers[i]->transform();
            Vec3 p = t.position();
            float dir = (i % 2 ? 1.0f : -1.0f) * 0.1f;
            t.setPosition({p.x + dir * std::cos(phase), p.y, p.z + dir * std::sin(phase)});
        }
        level.physics.step();
    }
    state.counters["trigger pairs"] = double(level.physics.triggerPairCount());
    benchmark::DoNotOptimize(counter.calls);
}
BENCHMARK(BM_StepWith200MovingAnd50Triggers)->Unit(benchmark::kMicrosecond);

// What a particle pays per physics step: one short sphere cast or ray among 500 colliders.
void BM_ParticleSphereCast(benchmark::State& state) {
    Level level;
    level.addColliders(500, false, false);
    std::vector<Vec3> from;
    for (int i = 0; i < 1024; ++i)
        from.push_back(level.scatter.point());
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Vec3& p = from[i++ & 1023];
        hits += level.physics.sphereCast(p, 0.05f, {0.6f, -0.2f, 0.77f}, 0.4f, kAllLayers, false)
                    .has_value();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_ParticleSphereCast);

void BM_ParticleRaycast(benchmark::State& state) {
    Level level;
    level.addColliders(500, false, false);
    std::vector<Vec3> from;
    for (int i = 0; i < 1024; ++i)
        from.push_back(level.scatter.point());
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Vec3& p = from[i++ & 1023];
        hits += level.physics.raycast(p, {0.6f, -0.2f, 0.77f}, 0.4f, kAllLayers, false).has_value();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_ParticleRaycast);

void BM_SphereCastAll10m(benchmark::State& state) {
    Level level;
    level.addColliders(500, false, false);
    std::size_t hits = 0;
    float x = -20;
    for (auto _ : state) {
        hits += level.physics.sphereCastAll({x, 1, -20}, 2, {0, 0, 1}, 10).size();
        x = x > 20 ? -20 : x + 1;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SphereCastAll10m);

// The hero walking a stride across a floor among 500 colliders.
void BM_CharacterBodyMove(benchmark::State& state) {
    Level level;
    level.addColliders(500, false, false);
    level.world.beginBatch();
    auto& floor = level.world.createObject("floor").addComponent<BoxCollider>();
    floor.transform().setPosition({0, -0.5f, 0});
    floor.size = {80, 1, 80};
    floor.isStatic = true;
    auto& body = level.world.createObject("hero").addComponent<CharacterBody>();
    body.center = {0, 1, 0};
    level.world.endBatch();
    body.snapToGround(1);
    long n = 0;
    for (auto _ : state) {
        float a = float(n++) * 0.05f;
        body.move({0.1f * std::cos(a), -0.05f, 0.1f * std::sin(a)});
    }
}
BENCHMARK(BM_CharacterBodyMove);

} // namespace
