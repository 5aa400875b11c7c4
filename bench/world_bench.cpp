// What the world's frame and its object lists cost as a scene grows: destroying many objects in
// one frame, spawning beside a crowded scene, a frame of updating components, and finding the
// components of one type among many objects. Each series runs at three sizes: a cost that grows
// with the scene instead of with the work shows as a rising per-object figure.

#include "platform/core/World.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace engine;

class Ticker : public Component {
public:
    void update() override { ++ticks; }
    int ticks = 0;
};

class Rare : public Component {};

benchmark::Counter perItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}

// Half of `range(0)` root objects (every other one, as a wave of enemies dies) destroyed in one
// frame.
void BM_DestroyHalfOfRoots(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        std::vector<GameObject*> objects;
        for (int i = 0; i < roots; ++i) {
            objects.push_back(&world->createObject("enemy"));
            objects.back()->addComponent<Ticker>();
        }
        world->step(0);
        state.ResumeTiming();
        for (int i = 0; i < roots; i += 2)
            world->destroy(*objects[static_cast<std::size_t>(i)]);
        world->step(0);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["per_destroyed"] = perItem(roots / 2.0);
}
BENCHMARK(BM_DestroyHalfOfRoots)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// 100 objects spawned into a container (as projectiles or loot are) beside `range(0)` roots.
void BM_SpawnBesideRoots(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < roots; ++i)
        world.createObject("crate");
    GameObject* container = &world.createObject("shots");
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            world.createObject("shot", container).addComponent<Ticker>();
        state.PauseTiming();
        world.destroyImmediate(*container);
        container = &world.createObject("shots");
        state.ResumeTiming();
    }
    state.counters["per_spawn"] = perItem(100);
}
BENCHMARK(BM_SpawnBesideRoots)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A frame of `range(0)` objects in rooms of 50, each with one updating component.
void BM_WorldStep(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    World world;
    GameObject* room = nullptr;
    for (int i = 0; i < objects; ++i) {
        if (i % 50 == 0) room = &world.createObject("room");
        world.createObject("enemy", room).addComponent<Ticker>();
    }
    world.step(0);
    for (auto _ : state)
        world.step(1.0f / 60);
    state.counters["per_component"] = perItem(objects);
}
BENCHMARK(BM_WorldStep)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The 100 components of one type among `range(0)` objects, found as a system does each frame.
void BM_FindComponents(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    World world;
    GameObject* room = nullptr;
    const int every = objects / 100;
    for (int i = 0; i < objects; ++i) {
        if (i % 50 == 0) room = &world.createObject("room");
        GameObject& o = world.createObject("thing", room);
        o.addComponent<Ticker>();
        if (i % every == 0) o.addComponent<Rare>();
    }
    world.step(0);
    std::size_t found = 0;
    for (auto _ : state) {
        auto all = world.findComponents<Rare>();
        found = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same, in a frame in which one object was spawned and one destroyed (the scene changed).
void BM_FindComponentsWhileSpawning(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    World world;
    GameObject* room = nullptr;
    const int every = objects / 100;
    for (int i = 0; i < objects; ++i) {
        if (i % 50 == 0) room = &world.createObject("room");
        GameObject& o = world.createObject("thing", room);
        o.addComponent<Ticker>();
        if (i % every == 0) o.addComponent<Rare>();
    }
    world.step(0);
    for (auto _ : state) {
        GameObject& shot = world.createObject("shot", room);
        shot.addComponent<Rare>();
        auto all = world.findComponents<Rare>();
        benchmark::DoNotOptimize(all.data());
        world.destroyImmediate(shot);
    }
}
BENCHMARK(BM_FindComponentsWhileSpawning)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
