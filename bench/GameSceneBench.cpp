// What the real game scene costs, headless: starting it (the program's set-up, reading and
// building every object of the scene and its prefabs, the navmesh of all the rooms, the first
// frame), and a frame of play with room 0 filled, its ten enemies chasing and striking the hero.
//
//   BM_GameSceneStart     from nothing to the first frame of "GameScene"
//   BM_RoomZeroFrame      one frame with the hero standing in room 0 among its enemies

#include "app/GameApp.h"
#include "combat/PlayerHelth.h"
#include "dungeon/RandomEnemy.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A data folder of its own, so the runs start with a new hero and leave nothing behind.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gamescene-XXXXXX");
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::unique_ptr<app::GameApp> startGameScene(const ScratchFolder& data, int frames) {
    app::Options o;
    o.headless = true;
    o.frames = frames;
    o.scene = "GameScene";
    o.dataDir = data.path();
    o.logLevel = "error";
    auto game = std::make_unique<app::GameApp>(o, DUNGEON_CONTENT_DIR);
    return game->run() == 0 ? std::move(game) : nullptr;
}

int activeEnemies(engine::World& world) {
    int n = 0;
    for (RandomEnemy* place : world.findComponents<RandomEnemy>(true))
        for (const auto& enemy : place->enemys)
            n += enemy && enemy->activeSelf();
    return n;
}

void BM_GameSceneStart(benchmark::State& state) {
    for (auto _ : state) {
        ScratchFolder data;
        auto game = startGameScene(data, 1);
        if (!game) {
            state.SkipWithError("the game scene did not start");
            return;
        }
        benchmark::DoNotOptimize(game->world().roots().size());
        state.PauseTiming();
        game.reset(); // unloading is not part of the start
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameSceneStart)->Unit(benchmark::kMillisecond);

void BM_RoomZeroFrame(benchmark::State& state) {
    ScratchFolder data;
    auto game = startGameScene(data, 150); // past the opening
    if (!game) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    engine::World& world = game->world();
    engine::GameObject* hero = world.find("player");
    engine::GameObject* room = world.find("Rooms/Room0");
    hero->transform().setPosition(room->transform().position() + engine::Vec3{0, 0, -5});
    for (int i = 0; i < 60; ++i)
        world.step(kFrame);
    if (activeEnemies(world) != 10) {
        state.SkipWithError("room 0 did not fill");
        return;
    }
    auto* health = hero->getComponent<PlayerHelth>();
    for (auto _ : state) {
        health->currentHelth = 1'000'000; // he stands and takes it; the fight must not end
        world.step(kFrame);
    }
    state.counters["enemies"] = activeEnemies(world);
}
BENCHMARK(BM_RoomZeroFrame)->Unit(benchmark::kMicrosecond);

} // namespace
