// The F3 counters over the showcase room and the game scene: on a backdrop of their own, clear of
// the scene's HUD, at the screen sizes players use.

#include "app/DiagnosticsOverlay.h"

#include "app/GameApp.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x = 10 and one starting there give 10 < 10, which is false.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

} // namespace

TEST(DiagnosticsOverlay, CountersSitOnAPanelClearOfTheHud) {
    for (const char* scene : {"Showcase", "GameScene"}) {
        SCOPED_TRACE(scene);
        testsupport::TempDir data{"overlay"};
        app::Options options;
        options.headless = true;
        options.frames = 1;
        options.scene = scene;
        options.dataDir = data.string();
        options.logLevel = "warning";
        app::GameApp game(options, DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        engine::World& world = game.world();

        // The overlay is created after the one-frame run has built the scene, so the test drives
        // it by hand through toggle() and frame().
        app::DiagnosticsOverlay overlay(world);
        overlay.toggle();
        // Counters as large as a busy dungeon gives them.
        engine::RenderStats stats{12345, 6789, 8, 23456, 345, 4567, true};
        // The same large counters go in on every call, 1.234 s of frame time in all, so it does
        // not matter which call writes the label.
        for (int i = 0; i < 10; ++i)
            overlay.frame(0.1234f, &stats);

        engine::GameObject* root = world.find("Diagnostics");
        ASSERT_NE(root, nullptr);
        engine::GameObject* counters = root->findChild("Panel/Counters");
        ASSERT_NE(counters, nullptr);
        auto* label = counters->getComponent<engine::Text>();
        auto* backdrop = counters->parent()->getComponent<engine::Image>();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_GE(backdrop->color.a, 0.75f);
        auto* canvas = root->getComponent<engine::Canvas>();

        // What the scene shows on screen: every visible widget of its interface that is not a
        // backdrop over the whole screen.
        std::vector<engine::Graphic*> hud;
        // The overlay's own graphics must stay out of this list, or the panel would be found
        // overlapping itself.
        for (engine::Graphic* g : world.findComponents<engine::Graphic>())
            if (!g->gameObject().isChildOf(*root)) hud.push_back(g);
        // With an empty list the overlap loop below would pass without comparing anything.
        ASSERT_FALSE(hud.empty());

        // The screen size is an argument of the layout calls, so one run serves all four; 960x720
        // is the only one that is not 16:9.
        for (engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{640, 360},
                                    engine::Vec2{960, 720}, engine::Vec2{1920, 1080}}) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
            engine::Rect text = counters->getComponent<engine::RectTransform>()->screenRect(screen);
            engine::Rect panel =
                backdrop->gameObject().getComponent<engine::RectTransform>()->screenRect(screen);
            EXPECT_TRUE(inside(text, panel));
            // The box is already in screen units, so the text needs the canvas scale for the same
            // screen to be measured against it.
            EXPECT_TRUE(label->layout({text.width, text.height}, canvas->scaleFactor(screen)).fits)
                << label->text;
            for (engine::Graphic* g : hud) {
                auto* rt = g->gameObject().getComponent<engine::RectTransform>();
                if (!rt) continue;
                engine::Rect r = rt->screenRect(screen);
                // Anything over a quarter of the screen counts as a backdrop: at 1280x720 the
                // limit is 230400, so a 640x360 widget, exactly at it, is still checked.
                if (r.width * r.height > 0.25f * screen.x * screen.y) continue;
                EXPECT_FALSE(overlap(panel, r)) << g->gameObject().name();
            }
        }
    }
    engine::Application::reset();
}
