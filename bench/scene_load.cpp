// What loading a level costs: a scene of 2,000 objects in 50 rooms, most of them placed from
// prefabs (an enemy of four objects with a nested effect, a chest of two) with per-instance
// overrides and references by path, written to a content folder of its own. Reading (parse,
// checks, prefab expansion) and building (objects, components, fields, references, one batch)
// are measured together and apart, and one runtime spawn from a kept prefab. A size series of
// flat scenes (many root objects, as a generated arena has) shows how a load grows with the scene.

#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneReader.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace engine;

class Mover : public Component {
public:
    float speed = 0;
    int hits = 0;
    Vec3 offset;
    std::string clip;
    Ref<GameObject> target;
    Ref<Mover> leader;
};

ComponentRegistry benchRegistry() {
    ComponentRegistry registry;
    registry.add<Mover>("Mover")
        .field("speed", &Mover::speed, "Metres per second.")
        .field("hits", &Mover::hits, "Blows it takes.")
        .field("offset", &Mover::offset, "Where it aims, from its target.")
        .field("clip", &Mover::clip, "Sound resource.")
        .field("target", &Mover::target, "Object it moves to.")
        .field("leader", &Mover::leader, "Mover it follows.");
    return registry;
}

constexpr int kRooms = 50;

std::string mover(const std::string& fields) {
    return R"({"type": "Mover", "fields": {)" + fields + "}}";
}

std::string roomJson(int r) {
    std::string name = "Room " + std::to_string(r);
    std::string out = R"({"name": ")" + name + R"(", "transform": {"position": [)" +
                      std::to_string(r * 20) + R"(, 0, 0]}, "components": [)" +
                      mover(R"("speed": 1, "target": "Floor")") + R"(], "children": [)";
    for (int w = 0; w < 5; ++w)
        out += R"({"name": ")" + (w == 0 ? std::string("Floor") : "Wall " + std::to_string(w)) +
               R"(", "layer": 9, "transform": {"position": [0, 0, )" + std::to_string(w) +
               R"(], "scale": [10, 1, 1]}, "components": [)" +
               mover(R"("clip": "Sounds/door_open", "target": "/)" + name + R"(")") + "]},";
    for (int e = 0; e < 8; ++e)
        out +=
            R"({"prefab": "Bench/Enemy", "name": "Enemy )" + std::to_string(e) +
            R"(", "transform": {"position": [)" + std::to_string(e) +
            R"(, 0, 3], "rotation": [0, 45, 0]}, "overrides": [{"path": "Body", "component": "Mover", "fields": {"hits": )" +
            std::to_string(e + 1) + R"(, "target": "/)" + name + R"(/Floor"}}]},)";
    out += R"({"prefab": "Bench/Chest", "name": "Chest"}]})";
    return out;
}

class BenchContent {
public:
    BenchContent() {
        dir_ = std::filesystem::temp_directory_path() /
               ("dungeon-bench-scene-" + std::to_string(getpid()));
        write("Prefabs/Bench/Effect.json",
              R"({"name": "Effect", "components": [)" + mover(R"("target": "..")") + "]}");
        write("Prefabs/Bench/Enemy.json",
              R"({"name": "Enemy", "tag": "Enemy", "layer": 10, "components": [)" +
                  mover(R"("speed": 3.5, "hits": 4, "offset": [0, 1, 0], "target": "Body")") +
                  R"(], "children": [{"name": "Body", "components": [)" +
                  mover(R"("target": "/Enemy", "leader": "..")") +
                  R"(], "children": [{"name": "Sword", "components": [)" +
                  mover(R"("leader": "/Enemy")") +
                  R"(]}]}, {"prefab": "Bench/Effect", "name": "Glow"}]})");
        write("Prefabs/Bench/Chest.json", R"({"name": "Chest", "components": [)" +
                                              mover(R"("target": "Lid")") +
                                              R"(], "children": [{"name": "Lid", "components": [)" +
                                              mover(R"("leader": "..")") + "]}]}");
        std::string scene = R"({"objects": [)";
        for (int r = 0; r < kRooms; ++r)
            scene += roomJson(r) + (r + 1 < kRooms ? "," : "");
        write("Scenes/BenchLevel.json", scene + "]}");
        Resources::setRoot(dir_);
    }
    ~BenchContent() { std::filesystem::remove_all(dir_); }

    void write(const std::string& file, const std::string& text) {
        auto p = dir_ / file;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

private:
    std::filesystem::path dir_;
};

// The file parsed: what the first frame of a background load spends before it reads objects.
void BM_ParseScene2000(benchmark::State& state) {
    BenchContent content;
    for (auto _ : state) {
        auto source = SceneLoader::open("BenchLevel");
        if (!source) state.SkipWithError(source.error().c_str());
        benchmark::DoNotOptimize(source);
    }
}
BENCHMARK(BM_ParseScene2000)->Unit(benchmark::kMillisecond);

// Parse, checks and prefab expansion, nothing built.
void BM_ReadScene2000(benchmark::State& state) {
    BenchContent content;
    ComponentRegistry registry = benchRegistry();
    World world;
    PrefabLibrary prefabs(world, registry);
    std::size_t objects = 0;
    for (auto _ : state) {
        auto source = SceneLoader::open("BenchLevel");
        SceneReader reader(source.value(), registry, prefabs);
        if (!reader.run()) state.SkipWithError("read failed");
        objects = reader.objectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ReadScene2000)->Unit(benchmark::kMillisecond);

// The whole load into an empty world: read, build, bind, resolve, onCreate and onEnable.
void BM_LoadScene2000(benchmark::State& state) {
    BenchContent content;
    ComponentRegistry registry = benchRegistry();
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        auto& prefabs = world->addSystem<PrefabLibrary>(*world, registry);
        state.ResumeTiming();
        auto roots = SceneLoader::loadAdditive(*world, prefabs, "BenchLevel");
        if (!roots) state.SkipWithError(roots.error().c_str());
        state.PauseTiming();
        objects = world->objectCount();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

// Building alone, from a scene read once: what activation costs the frame it happens in.
void BM_BuildScene2000(benchmark::State& state) {
    BenchContent content;
    ComponentRegistry registry = benchRegistry();
    World reading;
    PrefabLibrary readingPrefabs(reading, registry);
    SceneReader reader(SceneLoader::open("BenchLevel").value(), registry, readingPrefabs);
    if (!reader.run()) state.SkipWithError("read failed");
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        world->beginBatch();
        SceneBuilder builder(*world, &readingPrefabs, "Scenes/BenchLevel.json");
        auto roots = builder.build(reader.roots());
        world->endBatch();
        if (!roots) state.SkipWithError(roots.error().c_str());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScene2000)->Unit(benchmark::kMillisecond);

// One enemy (five objects) spawned at run time from the kept prefab.
void BM_InstantiateEnemy(benchmark::State& state) {
    BenchContent content;
    ComponentRegistry registry = benchRegistry();
    World world;
    PrefabLibrary& prefabs = world.addSystem<PrefabLibrary>(world, registry);
    GameObject* room = &world.createObject("Room");
    int n = 0;
    for (auto _ : state) {
        auto enemy = prefabs.instantiate("Bench/Enemy", room, {1, 0, 2}, Quat{});
        if (!enemy) state.SkipWithError(enemy.error().c_str());
        if (++n % 256 == 0) { // keep the room from growing without end
            state.PauseTiming();
            world.destroy(*room);
            world.step(0);
            room = &world.createObject("Room");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InstantiateEnemy)->Unit(benchmark::kMicrosecond);

// A scene load through the scene manager (read, build, take the old scene away, bring the new
// one alive) of a scene of `range(0)` root objects, each with one component.
void BM_LoadFlatScene(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    BenchContent content;
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < roots; ++i)
        scene += (i ? "," : "") + std::string(R"({"name": "Crate )") + std::to_string(i) +
                 R"(", "transform": {"position": [)" + std::to_string(i % 100) + ", 0, " +
                 std::to_string(i / 100) + "]}, \"components\": [" + mover(R"("speed": 1)") + "]}";
    content.write("Scenes/Flat.json", scene + "]}");
    ComponentRegistry registry = benchRegistry();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        auto& prefabs = world->addSystem<PrefabLibrary>(*world, registry);
        auto& scenes = world->addSystem<SceneManager>(*world, prefabs, BuildList({"Flat"}));
        state.ResumeTiming();
        auto loaded = scenes.loadSceneNow("Flat");
        if (!loaded) state.SkipWithError(loaded.error().c_str());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["roots"] = roots;
    state.counters["per_root"] = benchmark::Counter(static_cast<double>(roots),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadFlatScene)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace
