#include "platform/core/StaticState.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/scene/SceneTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;
using namespace scenetest;

namespace {

// Stand-ins for a cache a scene fills and for the game's run-long state (the live hero).
int sceneCacheEntries = 0;
int heroLevel = 0;
int sceneResets = 0;
std::size_t journalAtReset = 0; // how far the probes' journal was when the scene statics went
const StaticReset sceneCache{"test scene cache", StaticScope::scene, [] {
                                 sceneCacheEntries = 0;
                                 ++sceneResets;
                                 journalAtReset = journal.size();
                             }};
const StaticReset heroState{"test hero", StaticScope::program, [] { heroLevel = 0; }};

std::ptrdiff_t at(const std::string& line) {
    return std::find(journal.begin(), journal.end(), line) - journal.begin();
}

} // namespace

TEST(SceneStatics, ASceneLoadResetsWhatBelongsToAScene) {
    TempContent content;
    content.write("Scenes/First.json", generatedScene(2, "first"));
    content.write("Scenes/Second.json", generatedScene(2, "second"));
    SceneWorld w;
    auto& manager =
        w.world.addSystem<SceneManager>(w.world, w.prefabs, BuildList({"First", "Second"}));
    ASSERT_TRUE(manager.loadSceneNow("First"));
    sceneCacheEntries = 5;
    heroLevel = 7;
    journal.clear();
    sceneResets = 0;

    manager.loadScene("Second");
    w.world.step(0.01f);
    ASSERT_EQ(manager.currentSceneName(), "Second");
    EXPECT_EQ(sceneCacheEntries, 0);
    EXPECT_EQ(heroLevel, 7) << "the game's statics live across scenes";
    EXPECT_EQ(sceneResets, 1);
    // Before the new scene's components come to life, so they fill a clean cache.
    ASSERT_LT(at("create second0"), static_cast<std::ptrdiff_t>(journal.size()));
    EXPECT_LE(static_cast<std::ptrdiff_t>(journalAtReset), at("create second0"));
}
