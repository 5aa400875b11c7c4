// What a save costs the frame it happens in: the hero record (a few kilobytes of Base64) and the
// small integer keys, written to a real file with the same settings the game uses.

#include "platform/storage/StoredSettings.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path benchFile() {
    return std::filesystem::temp_directory_path() / ("dungeon-bench-" + std::to_string(getpid())) /
           "settings.db";
}

void cleanUp() {
    std::filesystem::remove_all(benchFile().parent_path());
}

void BM_SetInt(benchmark::State& state) {
    auto store = engine::StoredSettings::open(benchFile());
    int i = 0;
    for (auto _ : state)
        store->setInt("QUEST", ++i);
    store.reset();
    cleanUp();
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
    auto store = engine::StoredSettings::open(benchFile());
    store->setInt("QUEST", 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("QUEST"));
    store.reset();
    cleanUp();
}
BENCHMARK(BM_GetInt);

void BM_SaveHeroRecord(benchmark::State& state) {
    auto store = engine::StoredSettings::open(benchFile());
    std::string record(static_cast<std::size_t>(state.range(0)), 'A');
    for (auto _ : state) {
        record[0] = static_cast<char>('A' + state.iterations() % 26);
        store->setString("GameSave", record);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    store.reset();
    cleanUp();
}
BENCHMARK(BM_SaveHeroRecord)->Arg(4 << 10)->Arg(64 << 10);

void BM_LoadHeroRecord(benchmark::State& state) {
    auto store = engine::StoredSettings::open(benchFile());
    store->setString("GameSave", std::string(static_cast<std::size_t>(state.range(0)), 'A'));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getString("GameSave"));
    store.reset();
    cleanUp();
}
BENCHMARK(BM_LoadHeroRecord)->Arg(4 << 10)->Arg(64 << 10);

} // namespace
