// What timed sequences cost as a level fills up: N objects with one routine each (a guard's
// patrol, a torch's flicker), started, stopped one by one, ended by switching their objects off,
// and one frame with all of them waiting. Each figure is for all N operations together, so a cost
// that stays linear shows as a time per routine that does not grow with N.

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace engine;

class Patrol : public Component {
public:
    int laps = 0;
    Routine Walk() {
        while (true) {
            co_await WaitSeconds{1000};
            ++laps;
        }
    }
};

struct Level {
    World world;
    std::vector<GameObject*> objects;
    std::vector<Patrol*> patrols;
    std::vector<RoutineId> ids;

    explicit Level(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject& o = world.createObject("guard " + std::to_string(i));
            objects.push_back(&o);
            patrols.push_back(&o.addComponent<Patrol>());
        }
        world.step(0.01f); // every component has started
        ids.resize(n);
    }
    void startAll() {
        for (std::size_t i = 0; i < patrols.size(); ++i)
            ids[i] = patrols[i]->startRoutine(patrols[i]->Walk());
    }
};

void finish(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RoutineStart(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        level.startAll();
        state.PauseTiming();
        level.world.routines().stopEverything();
        level.world.step(0.01f);
        state.ResumeTiming();
    }
    finish(state);
}

void BM_RoutineStop(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        level.startAll();
        state.ResumeTiming();
        for (std::size_t i = 0; i < level.patrols.size(); ++i)
            level.patrols[i]->stopRoutine(level.ids[i]);
        state.PauseTiming();
        level.world.step(0.01f);
        state.ResumeTiming();
    }
    finish(state);
}

void BM_RoutineOwnerDeactivation(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        for (GameObject* o : level.objects)
            o->setActive(true);
        level.startAll();
        state.ResumeTiming();
        for (GameObject* o : level.objects)
            o->setActive(false);
        state.PauseTiming();
        level.world.step(0.01f);
        state.ResumeTiming();
    }
    finish(state);
}

void BM_RoutineFrameWithAllWaiting(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    level.startAll();
    for (auto _ : state)
        level.world.routines().resumeReady();
    finish(state);
}

} // namespace

BENCHMARK(BM_RoutineStart)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK(BM_RoutineStop)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK(BM_RoutineOwnerDeactivation)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
BENCHMARK(BM_RoutineFrameWithAllWaiting)->RangeMultiplier(10)->Range(100, 10000)->Complexity();
