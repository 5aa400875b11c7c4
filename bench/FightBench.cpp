// What a frame of fighting costs, headless: the fight scene (content/Scenes/FightTest.json) with
// the hero, the HUD, physics, navigation, animators and effects, and a crowd of enemies woken
// around him that chase, strike, shoot and die. The hero spins on the spot with the attack held,
// so his swings keep felling what reaches him; a fallen enemy is placed again at its spawn
// point, as a room brings in the next one, so the fight never runs dry.
//
//   BM_RoomFight          one room: ten enemies of the room mix
//   BM_ArenaFight/N       an arena of N enemies of the same mix on a wider floor

#include "app/EngineSetup.h"
#include "app/GameApp.h"
#include "combat/PlayerHelth.h"
#include "hero/HeroInformation.h"
#include "hero/PlayerClass.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/StoredSettings.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The enemy kinds of an ordinary room, in the proportions a room places them.
const char* const kRoomMix[] = {"Enemies/Skeleton", "Enemies/Archer",  "Enemies/Skeleton",
                                "Enemies/Monster",  "Enemies/Archer",  "Enemies/Skeleton",
                                "Enemies/Lich",     "Enemies/Monster", "Enemies/Archer",
                                "Enemies/BossOrge"};

class Fight {
public:
    // `enemies` spread over rings around the hero; the floor grows with the crowd.
    explicit Fight(int enemies) {
        engine::StaticState::resetAll();
        static const bool registered = [] {
            app::registerComponents(engine::ComponentRegistry::global());
            return true;
        }();
        (void)registered;
        engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
        engine::Random::reset(7);
        store_ = engine::StoredSettings::open(":memory:");
        engine::StoredSettings::setCurrent(store_.get());
        engine::Input::setCurrent(&input_);
        app::installEngineSystems(world_, {.soundDevice = false});
        auto& prefabs = world_.addSystem<engine::PrefabLibrary>(world_);
        auto loaded = engine::SceneLoader::loadAdditive(world_, prefabs, "FightTest");
        if (!loaded || !HeroInformation::player) {
            error_ = loaded ? "no hero" : loaded.error();
            return;
        }
        PlayerClass& hero = *HeroInformation::player;
        // He stands the whole fight and fells a skeleton at a blow.
        hero.helth->value = 1'000'000'000;
        hero.attack->value = 40;
        player_ = world_.find("player");
        health_ = player_->getComponent<PlayerHelth>();
        if (health_) health_->currentHelth = lastHealth_ = hero.helth->value;

        const float radius = spawnRadius(enemies);
        widenFloor(radius + 6);
        engine::GameObject* room = world_.find("Room");
        for (int i = 0; i < enemies; ++i) {
            const float ring = 3.0f + radius * std::sqrt((i + 0.5f) / enemies);
            const float angle = 2.39996f * static_cast<float>(i); // golden angle: an even spread
            const engine::Vec3 at{ring * std::cos(angle), 0, ring * std::sin(angle)};
            auto placed =
                prefabs.instantiate(kRoomMix[i % std::size(kRoomMix)], room, at, engine::Quat{});
            if (!placed) {
                error_ = placed.error();
                return;
            }
            spawns_.push_back({placed.value(), at});
        }
        for (Spawn& s : spawns_)
            s.enemy->setActive(true);
        input_.setVirtualButton(this, "Fire1", true);
        // Into the thick of it: every enemy awake and the first ones fighting.
        for (int i = 0; i < 180; ++i)
            frame();
    }
    ~Fight() {
        engine::Input::setCurrent(nullptr);
        engine::StoredSettings::setCurrent(nullptr);
        engine::StaticState::resetAll();
    }
    Fight(const Fight&) = delete;
    Fight& operator=(const Fight&) = delete;

    const std::string& error() const { return error_; }
    long kills() const { return kills_; }
    long blows() const { return blows_; }
    // How many enemies chase and how many strike right now.
    int inState(std::string_view a, std::string_view b = {}) const {
        int n = 0;
        for (const Spawn& s : spawns_)
            if (const auto* animator = s.enemy->getComponent<engine::Animator>())
                n += animator->isName(a) || (!b.empty() && animator->isName(b));
        return n;
    }

    void frame() {
        // The stick goes round once every four seconds: he turns and swings at everyone.
        time_ += kFrame;
        input_.setVirtualAxis(this, "Horizontal", std::cos(time_ * 1.5708f));
        input_.setVirtualAxis(this, "Vertical", std::sin(time_ * 1.5708f));
        input_.beginFrame(kFrame);
        world_.step(kFrame);
        if (health_ && health_->currentHelth < lastHealth_) ++blows_;
        if (health_) lastHealth_ = health_->currentHelth;
        for (Spawn& s : spawns_) {
            if (s.enemy->activeSelf()) continue;
            ++kills_;
            s.enemy->transform().setPosition(s.at);
            s.enemy->setActive(true);
        }
    }

private:
    struct Spawn {
        engine::GameObject* enemy;
        engine::Vec3 at;
    };

    static float spawnRadius(int enemies) {
        // About three square metres of floor for each enemy.
        return std::sqrt(3.0f * static_cast<float>(enemies) / 3.14159f) + 4.0f;
    }

    void widenFloor(float halfSize) {
        if (halfSize <= 20) return;
        engine::GameObject& floor = world_.createObject("ArenaFloor");
        auto& box = floor.addComponent<engine::BoxCollider>();
        box.size = {2 * halfSize, 0.2f, 2 * halfSize};
        box.center = {0, -0.1f, 0};
        box.isStatic = true;
        box.navigation = engine::Collider::Navigation::walkable;
        world_.step(0);
        if (auto* surface = world_.findComponent<engine::NavMeshSurface>())
            surface->buildFrom(world_);
    }

    std::string error_;
    std::unique_ptr<engine::StoredSettings> store_;
    engine::Input input_;
    engine::World world_;
    engine::GameObject* player_ = nullptr;
    std::vector<Spawn> spawns_;
    PlayerHelth* health_ = nullptr;
    std::int32_t lastHealth_ = 0;
    float time_ = 0;
    long kills_ = 0;
    long blows_ = 0; // frames in which the hero lost hit points
};

void runFight(benchmark::State& state, int enemies) {
    Fight fight(enemies);
    if (!fight.error().empty()) {
        state.SkipWithError(fight.error().c_str());
        return;
    }
    const long killsBefore = fight.kills();
    const long blowsBefore = fight.blows();
    for (auto _ : state)
        fight.frame();
    state.counters["enemies"] = enemies;
    state.counters["running"] = fight.inState("run");
    state.counters["striking"] = fight.inState("attack", "skill");
    state.counters["blows_per_s"] =
        benchmark::Counter(static_cast<double>(fight.blows() - blowsBefore) / kFrame,
                           benchmark::Counter::kAvgIterations);
    state.counters["kills_per_s"] =
        benchmark::Counter(static_cast<double>(fight.kills() - killsBefore) / kFrame,
                           benchmark::Counter::kAvgIterations);
}

void BM_RoomFight(benchmark::State& state) {
    runFight(state, 10);
}
BENCHMARK(BM_RoomFight)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ArenaFight(benchmark::State& state) {
    runFight(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ArenaFight)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
