// What the social service costs the frame it is called in: a score report (one committed write
// to the settings file, made as the game goes to the background) and opening the achievements
// screen (queries plus refilling the rows of widgets).

#include "platform/core/World.h"
#include "platform/social/LocalSocialService.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path benchFile() {
    return std::filesystem::temp_directory_path() /
           ("dungeon-social-bench-" + std::to_string(getpid())) / "settings.db";
}

engine::SocialConfig benchConfig() {
    engine::SocialConfig c;
    c.leaderboard = {"bench.score", {{"Score"}}};
    c.bestScoreLeaderboard = {"bench.bestscore", {{"Best"}}};
    for (int i = 0; i < 10; ++i)
        c.achievements.push_back({"bench.a" + std::to_string(i), {{"Achievement"}}});
    return c;
}

std::unique_ptr<engine::LocalSocialService> openService() {
    auto s = engine::LocalSocialService::open(benchFile(), benchConfig(), {"bench", {}, 1});
    s->authenticate({});
    s->pump();
    return s;
}

void BM_ReportRisingScore(benchmark::State& state) {
    auto s = openService();
    std::int64_t score = 0;
    for (auto _ : state) {
        s->reportScore(++score, "bench.bestscore", {});
        s->pump();
    }
    s.reset();
    std::filesystem::remove_all(benchFile().parent_path());
}
BENCHMARK(BM_ReportRisingScore);

void BM_ShowAchievements(benchmark::State& state) {
    auto s = openService();
    for (int i = 0; i < 10; i += 2)
        s->reportProgress("bench.a" + std::to_string(i), 100, {});
    engine::World world;
    s->setWorld(&world);
    for (auto _ : state)
        s->showAchievements();
    s.reset();
    std::filesystem::remove_all(benchFile().parent_path());
}
BENCHMARK(BM_ShowAchievements);

} // namespace
