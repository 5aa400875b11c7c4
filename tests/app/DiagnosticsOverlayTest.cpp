// The F3 counters over the showcase room: on a backdrop of their own, clear of the room's HUD, at
// the screen sizes players use.

#include "app/DiagnosticsOverlay.h"

#include "app/GameApp.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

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
    testsupport::TempDir data{"overlay"};
    app::Options options;
    options.headless = true;
    options.frames = 1;
    options.scene = "Showcase";
    options.dataDir = data.string();
    options.logLevel = "warning";
    app::GameApp game(options, DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();

    app::DiagnosticsOverlay overlay(world);
    overlay.toggle();
    // Counters as large as a busy dungeon gives them.
    engine::RenderStats stats{12345, 6789, 8, 23456, 345, 4567, true};
    for (int i = 0; i < 10; ++i)
        overlay.frame(0.1234f, &stats);

    engine::GameObject* hud = world.find("GameUI");
    engine::GameObject* counters = world.find("Diagnostics")->findChild("Panel/Counters");
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(counters, nullptr);
    auto* label = counters->getComponent<engine::Text>();
    auto* backdrop = counters->transform().parent()->gameObject().getComponent<engine::Image>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_GE(backdrop->color.a, 0.75f);
    auto* canvas = world.find("Diagnostics")->getComponent<engine::Canvas>();

    for (engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{640, 360},
                                engine::Vec2{960, 720}, engine::Vec2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        engine::Rect text = counters->getComponent<engine::RectTransform>()->screenRect(screen);
        engine::Rect panel =
            backdrop->gameObject().getComponent<engine::RectTransform>()->screenRect(screen);
        EXPECT_TRUE(inside(text, panel));
        EXPECT_TRUE(label->layout({text.width, text.height}, canvas->scaleFactor(screen)).fits)
            << label->text;
        for (std::size_t i = 0; i < hud->childCount(); ++i) {
            engine::GameObject* widget = hud->child(i);
            auto* rt = widget->getComponent<engine::RectTransform>();
            if (rt) {
                EXPECT_FALSE(overlap(panel, rt->screenRect(screen))) << widget->name();
            }
        }
    }
    engine::Application::reset();
}
