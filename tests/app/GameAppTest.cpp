// The dungeon program end to end, in process: headless and windowed runs of real content.

#include "app/GameApp.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/system/Application.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <stb_image.h>

// The windowed run opens a GL context; Mesa's drivers keep allocations past exit from modules
// they have unloaded by then, which no suppression can name.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

namespace fs = std::filesystem;

class GameAppTest : public ::testing::Test {
protected:
    app::Options headless(std::string scene, int frames) {
        app::Options o;
        o.headless = true;
        o.frames = frames;
        o.scene = std::move(scene);
        o.dataDir = dataDir.string();
        o.logLevel = "warning";
        return o;
    }
    testsupport::TempDir dataDir{"app"};
};

} // namespace

TEST_F(GameAppTest, HeadlessRunOfASceneEndsCleanlyAfterItsFrames) {
    app::GameApp game(headless("Showcase", 100), DUNGEON_CONTENT_DIR);
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(game.world().time().frameCount, 100);
    EXPECT_NE(game.world().find("Main Camera"), nullptr);
    // The room's floor and walls are marked for navigation: enemies have a mesh to walk.
    auto* nav = game.world().system<engine::NavMeshWorld>();
    ASSERT_NE(nav, nullptr);
    EXPECT_GT(nav->polygonCount(), 0);
    EXPECT_TRUE(fs::exists(dataDir / "settings.db"));
}

TEST_F(GameAppTest, ContentThatCannotStartIsAnErrorNotACrash) {
    {
        // A scene the game does not have is a mistake on the command line.
        app::GameApp game(headless("NoSuchScene", 10), DUNGEON_CONTENT_DIR);
        EXPECT_EQ(game.run(), 2);
    }
    {
        app::GameApp game(headless("Showcase", 10), (dataDir / "no-content").string());
        EXPECT_EQ(game.run(), 1);
    }
}

TEST_F(GameAppTest, ScreenshotRunWritesTheRenderedFrame) {
    app::Options o = headless("Showcase", 20);
    o.headless = false;
    o.width = 320;
    o.height = 180;
    o.screenshot = (dataDir / "shot.png").string();
    app::GameApp game(o, DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(o.screenshot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    std::set<int> colours; // a real picture, not a cleared screen
    for (int i = 0; i < w * h; i += 7)
        colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 50u);
}

namespace {
// Every object's world pose and every live particle, folded into one number.
std::uint64_t digest(engine::World& world) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    std::vector<engine::GameObject*> stack;
    for (auto& r : world.roots())
        stack.push_back(r.get());
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        engine::Vec3 p = o->transform().position();
        mix(p.x), mix(p.y), mix(p.z);
        for (auto* fx : o->getComponents<engine::ParticleEffect>())
            for (const auto& particle : fx->particles())
                mix(particle.worldPosition.x), mix(particle.worldPosition.y),
                    mix(particle.worldPosition.z);
        for (std::size_t i = 0; i < o->childCount(); ++i)
            stack.push_back(o->child(i));
    }
    return h;
}
} // namespace

TEST_F(GameAppTest, HeadlessRunsWithTheSameSeedAreTheSameRun) {
    std::uint64_t first = 0;
    for (int run = 0; run < 2; ++run) {
        app::Options o = headless("Showcase", 120);
        o.seed = 7;
        app::GameApp game(o, DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        std::uint64_t d = digest(game.world());
        if (run == 0)
            first = d;
        else
            EXPECT_EQ(d, first);
    }
}
