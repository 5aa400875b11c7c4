// The loading scene: the long opening of the first launch, the background load of the game scene
// with held activation, and the straight load of every later launch.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Slider.h"
#include "shell/First.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 0.02f;

class Loading : public ::testing::Test {
protected:
    testsupport::TempDir content{"loading-scene"};
    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::open(":memory:");
    engine::ComponentRegistry registry;
    engine::World world;
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::PrefabLibrary& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
    engine::SceneManager* scenes = nullptr;
    First* first = nullptr;
    engine::Slider* slider = nullptr;
    engine::GameObject* splash = nullptr;
    engine::GameObject* intro = nullptr;
    std::vector<std::string> loaded;

    void SetUp() override {
        ASSERT_TRUE(store);
        engine::StoredSettings::setCurrent(store.get());
        engine::Resources::setRoot(content.path());
        // Forty objects, read five a frame: the load takes several frames to reach 0.9.
        std::string scene = R"({"objects": [)";
        for (int i = 0; i < 40; ++i)
            scene +=
                (i ? "," : "") + std::string(R"({"name": "Object )") + std::to_string(i) + "\"}";
        content.write("Scenes/GameScene.json", scene + "]}");
        scenes = &world.addSystem<engine::SceneManager>(
            world, prefabs, engine::BuildList({"Loading", "GameScene"}));
        scenes->setObjectsPerFrame(5);
        scenes->sceneLoaded.subscribe(this, &Loading::sceneLoaded);
    }
    void TearDown() override {
        engine::StoredSettings::setCurrent(nullptr);
        engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    }
    void sceneLoaded(const std::string& name, int) { loaded.push_back(name); }

    // The loading scene as its file makes it: the bar, the splash and the intro hidden.
    void createLoadingScene() {
        world.beginBatch();
        engine::GameObject& screen = world.createObject("Loading");
        screen.addComponent<engine::AudioSource>().playOnAwake = false;
        first = &screen.addComponent<First>();
        first->first = engine::AudioClip::fromSamples("opening", std::vector<float>(64, 0.1f));
        slider = &world.createObject("Slider").addComponent<engine::Slider>();
        splash = &world.createObject("Splash");
        intro = &world.createObject("IntroVideo");
        splash->setActive(false);
        intro->setActive(false);
        first->slider = slider;
        first->Splash = splash;
        first->IntroVideo = intro;
        world.endBatch();
    }
    int watch() const { return store->getInt(First::kWatchKey); }
    bool inGameScene() const { return scenes->currentSceneName() == "GameScene"; }
};

} // namespace

TEST_F(Loading, TheFirstLaunchWaitsFiftyFiveSecondsThenLoadsWithTheBarAndActivatesAtNinetyPercent) {
    createLoadingScene();
    const int opening = int(First::kOpeningSeconds / kFrame);
    for (int i = 0; i < opening - 1; ++i)
        world.step(kFrame);
    // Cut short here, the next launch would play the opening again.
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_EQ(watch(), 0);
    EXPECT_TRUE(audio.played().empty());

    // It begins within a few frames of the 55 s mark.
    for (int i = 0; i < 4 && !splash->activeSelf(); ++i)
        world.step(kFrame);
    ASSERT_TRUE(splash->activeSelf());
    EXPECT_LT(world.time().time, First::kOpeningSeconds + 0.1);
    EXPECT_TRUE(intro->activeSelf());
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played().front().clip, "opening");
    EXPECT_EQ(watch(), 1); // stored while the load is still under way
    EXPECT_FALSE(inGameScene());

    std::vector<float> bar;
    for (int i = 0; i < 50 && !inGameScene(); ++i) {
        bar.push_back(slider->value());
        world.step(kFrame);
    }
    ASSERT_TRUE(inGameScene());
    EXPECT_EQ(loaded, (std::vector<std::string>{"GameScene"}));
    ASSERT_GE(bar.size(), 4u);
    for (std::size_t i = 1; i < bar.size(); ++i)
        EXPECT_GE(bar[i], bar[i - 1]);
    EXPECT_LT(bar.back(), First::kActivateAt);
    // The frame whose bar reached 0.9 allowed the activation, and the game scene replaced the
    // loading scene at its end: no frame stood at 0.9 waiting.
    EXPECT_EQ(audio.played().size(), 1u); // the sound played once
    EXPECT_EQ(watch(), 1);
}

TEST_F(Loading, ALaterLaunchGoesStraightToTheGameScene) {
    store->setInt(First::kWatchKey, 1);
    createLoadingScene();
    world.step(kFrame);
    EXPECT_TRUE(inGameScene());
    EXPECT_TRUE(audio.played().empty());
}

TEST_F(Loading, ALaunchCutShortDuringTheLoadStillCountsAsWatched) {
    createLoadingScene();
    for (int i = 0; i < int(First::kOpeningSeconds / kFrame) + 2; ++i)
        world.step(kFrame);
    ASSERT_FALSE(inGameScene());
    ASSERT_EQ(watch(), 1);

    // The next launch: a new loading scene in a fresh world sharing the store.
    engine::ComponentRegistry registry2;
    engine::World next;
    auto& prefabs2 = next.addSystem<engine::PrefabLibrary>(next, registry2);
    auto& scenes2 = next.addSystem<engine::SceneManager>(
        next, prefabs2, engine::BuildList({"Loading", "GameScene"}));
    next.createObject("Loading").addComponent<First>();
    next.step(kFrame);
    EXPECT_EQ(scenes2.currentSceneName(), "GameScene");
}
