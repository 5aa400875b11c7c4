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

void heroToText(benchmark::State& state) {
    PlayerClass hero = lateHero(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjectSerialization::ToText(hero));
}
BENCHMARK(heroToText)->Arg(0)->Arg(200);

void textToHero(benchmark::State& state) {
    std::string text = *ObjectSerialization::ToText(lateHero(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjectSerialization::FromText(text));
}
BENCHMARK(textToHero)->Arg(0)->Arg(200);

// The whole save point against an in-memory store (the file store adds its commit).
void playerSave(benchmark::State& state) {
    auto store = engine::StoredSettings::open(":memory:");
    engine::StoredSettings::setCurrent(store.get());
    HeroInformation::player = std::make_shared<PlayerClass>(lateHero(200));
    for (auto _ : state)
        GameController::PlayerSave();
    HeroInformation::ResetStatics();
    engine::StoredSettings::setCurrent(nullptr);
}
BENCHMARK(playerSave);

void readItemDataBase(benchmark::State& state) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(ItemDataManager::Read(ItemDataManager::kResourcePath, error));
}
BENCHMARK(readItemDataBase);

} // namespace
