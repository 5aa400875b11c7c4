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

// Each save point stores a record that differs from the last one in a few places (gold,
// experience, a new item), so every write has pages to change; a record written twice over
// unchanged would let SQLite skip the work and read too low.
void BM_SaveHeroRecord(benchmark::State& state) {
    auto store = engine::StoredSettings::open(benchFile());
    std::string record(static_cast<std::size_t>(state.range(0)), 'A');
    std::uint32_t save = 0;
    for (auto _ : state) {
        ++save;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = (save * 2654435761u + k * record.size() / 4) % record.size();
            record[at] = static_cast<char>('A' + (save + k) % 26);
        }
        store->setString("GameSave", record);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    store.reset();
    cleanUp();
}
BENCHMARK(BM_SaveHeroRecord)->Arg(2 << 10)->Arg(4 << 10)->Arg(64 << 10);

void BM_LoadHeroRecord(benchmark::State& state) {
    auto store = engine::StoredSettings::open(benchFile());
    store->setString("GameSave", std::string(static_cast<std::size_t>(state.range(0)), 'A'));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getString("GameSave"));
    store.reset();
    cleanUp();
}
BENCHMARK(BM_LoadHeroRecord)->Arg(2 << 10)->Arg(4 << 10)->Arg(64 << 10);

} // namespace
