// What a save point and the scene start cost the game: the hero record to Base64 text and into
// the store (every resume, teleport, death and application pause), the stored text back to a
// hero (once per scene), and the item database read from the content (once per run).

#include "hero/HeroInformation.h"
#include "hero/ObjectSerialization.h"
#include "items/ItemDataManager.h"
#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"
#include "shell/GameController.h"

#include <benchmark/benchmark.h>

namespace {

// A hero late in the game: a long artifact inventory from many rewards.
PlayerClass lateHero(int artifacts) {
    PlayerClass p("Player");
    for (int i = 0; i < 14; ++i)
        p.SetExperience();
    for (int i = 0; i < 8; ++i)
        p.inventorySword.push_back(i);
    for (int i = 0; i < artifacts; ++i)
        p.inventoryArtifacte.push_back(i % 16);
    for (int i = 0; i < 5; ++i)
        p.currentArtifactes.push_back(i);
    return p;
}

// The sizes: a hero early in the game (a few items), midway, and one that kept every reward.
// Their records are about 2.6, 2.9 and 4.6 KB (3.5, 3.8 and 6.2 KB of Base64 text).
constexpr int kFewItems = 0, kSomeItems = 40, kManyItems = 300;

// Between two save points the hero has changed a little: gold, experience, a kill.
void play(PlayerClass& hero, std::int32_t step) {
    hero.gold += 7;
    hero.currentExperience = step % 1000;
    hero.score = step;
}

void heroToText(benchmark::State& state) {
    PlayerClass hero = lateHero(static_cast<int>(state.range(0)));
    std::int32_t step = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        play(hero, ++step);
        auto text = ObjectSerialization::ToText(hero);
        bytes = text->size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(heroToText)->Arg(kFewItems)->Arg(kSomeItems)->Arg(kManyItems);

void textToHero(benchmark::State& state) {
    // A handful of saved records read in turn, as a record is read after each scene load.
    PlayerClass hero = lateHero(static_cast<int>(state.range(0)));
    std::vector<std::string> texts;
    for (int i = 0; i < 8; ++i) {
        play(hero, i);
        texts.push_back(*ObjectSerialization::ToText(hero));
    }
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjectSerialization::FromText(texts[next++ % texts.size()]));
    state.counters["text_bytes"] = static_cast<double>(texts[0].size());
}
BENCHMARK(textToHero)->Arg(kFewItems)->Arg(kSomeItems)->Arg(kManyItems);

// The same two steps through the general object graph, for comparison.
void heroToBytesThroughGraph(benchmark::State& state) {
    PlayerClass hero = lateHero(static_cast<int>(state.range(0)));
    std::int32_t step = 0;
    for (auto _ : state) {
        play(hero, ++step);
        benchmark::DoNotOptimize(ObjectSerialization::ToBytesThroughGraph(hero));
    }
}
BENCHMARK(heroToBytesThroughGraph)->Arg(kFewItems)->Arg(kSomeItems)->Arg(kManyItems);

void bytesToHeroThroughGraph(benchmark::State& state) {
    auto bytes = *ObjectSerialization::ToBytes(lateHero(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjectSerialization::FromBytesThroughGraph(bytes));
}
BENCHMARK(bytesToHeroThroughGraph)->Arg(kFewItems)->Arg(kSomeItems)->Arg(kManyItems);

// The whole save point against an in-memory store (the file store adds its commit), with the
// hero changed between saves as in play.
void playerSave(benchmark::State& state) {
    auto store = engine::StoredSettings::open(":memory:");
    engine::StoredSettings::setCurrent(store.get());
    HeroInformation::player =
        std::make_shared<PlayerClass>(lateHero(static_cast<int>(state.range(0))));
    std::int32_t step = 0;
    for (auto _ : state) {
        play(*HeroInformation::player, ++step);
        GameController::PlayerSave();
    }
    HeroInformation::ResetStatics();
    engine::StoredSettings::setCurrent(nullptr);
}
BENCHMARK(playerSave)->Arg(kFewItems)->Arg(kSomeItems)->Arg(kManyItems);

void readItemDataBase(benchmark::State& state) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(ItemDataManager::Read(ItemDataManager::kResourcePath, error));
}
BENCHMARK(readItemDataBase);

} // namespace
