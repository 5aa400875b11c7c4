// Navigation costs: building the navmesh of a level the size of a dungeon floor, and one frame
// of a crowd of enemies walking it.

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshWorld.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// 40 x 40 m: a 4 x 4 set of 10 m rooms, walled all round, with a 2 m doorway in the middle of
// every inner wall and a pillar in each room.
NavGeometry roomSet() {
    NavGeometry g;
    g.addBox(Mat4::translation({20, -0.25f, 20}), {40, 0.5f, 40}, true);
    const float h = 3, t = 0.4f, door = 2;
    for (int i = 0; i <= 4; ++i) {
        float at = i * 10.0f;
        bool outer = i == 0 || i == 4;
        for (int r = 0; r < 4; ++r) {
            float from = r * 10.0f, to = from + 10;
            if (outer) {
                g.addBox(Mat4::translation({at, h / 2, from + 5}), {t, h, 10}, false);
                g.addBox(Mat4::translation({from + 5, h / 2, at}), {10, h, t}, false);
                continue;
            }
            float half = (10 - door) / 2;
            g.addBox(Mat4::translation({at, h / 2, from + half / 2}), {t, h, half}, false);
            g.addBox(Mat4::translation({at, h / 2, to - half / 2}), {t, h, half}, false);
            g.addBox(Mat4::translation({from + half / 2, h / 2, at}), {half, h, t}, false);
            g.addBox(Mat4::translation({to - half / 2, h / 2, at}), {half, h, t}, false);
        }
    }
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z)
            g.addBox(Mat4::translation({x * 10 + 7.0f, h / 2, z * 10 + 3.0f}), {1, h, 1}, false);
    return g;
}

struct Lcg {
    std::uint32_t state = 12345;
    float next01() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) * (1.0f / 16777216.0f);
    }
    Vec3 inLevel() { return {1 + next01() * 38, 0, 1 + next01() * 38}; }
};

void BM_BuildRoomSet(benchmark::State& state) {
    Log::setMinimumLevel(LogLevel::warning);
    NavGeometry level = roomSet();
    NavMeshSettings settings;
    settings.tileSize = static_cast<int>(state.range(0));
    NavMeshWorld nav(settings);
    for (auto _ : state) {
        bool built = nav.build(level);
        benchmark::DoNotOptimize(built);
    }
    state.counters["polygons"] = nav.polygonCount();
    state.counters["tiles"] = nav.tileCount();
}
BENCHMARK(BM_BuildRoomSet)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond);

// One frame of a crowd of `range(0)` enemies spread over the level, each walking to a random
// place and setting off again when it gets there. The hero, where avoidance is chosen from,
// is `range(1)`: 0 nowhere (every agent avoids with its own quality), 1 in the middle of the
// level, 2 in a corner room.
void BM_CrowdStep(benchmark::State& state) {
    Log::setMinimumLevel(LogLevel::warning);
    const int count = static_cast<int>(state.range(0));
    World world;
    NavMeshWorld& nav = world.addSystem<NavMeshWorld>();
    nav.build(roomSet());
    if (state.range(1) == 1) nav.setAvoidanceFocus({20, 0, 20});
    if (state.range(1) == 2) nav.setAvoidanceFocus({5, 0, 5});
    Lcg random;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.createObject("enemy");
        o.transform().setPosition(random.inLevel());
        NavMeshAgent& a = o.addComponent<NavMeshAgent>();
        a.setDestination(random.inLevel());
        agents.push_back(&a);
    }
    const float dt = 1.0f / 60;
    for (int i = 0; i < 30; ++i)
        world.step(dt);
    for (auto _ : state) {
        world.step(dt);
        // Whoever arrives sets off again, so the crowd keeps walking.
        for (NavMeshAgent* a : agents)
            if (!a->hasPath() && !a->pathPending()) a->setDestination(random.inLevel());
    }
    state.counters["inCrowd"] = static_cast<double>(nav.crowdAgentCount());
    state.counters["perAgent_us"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdStep)
    ->ArgsProduct({{100, 300, 1000}, {0, 1, 2}})
    ->ArgNames({"agents", "hero"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
