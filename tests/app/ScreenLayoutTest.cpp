// Every panel of the game scene measured as the interface lays it out on a 4:3 monitor, the
// reference wide screen and a wide phone: each label's text stays on screen and inside its own
// rect at a readable size, and no label or control lies over another control of the same panel.

#include "app/GameApp.h"
#include "dungeon/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/social/SocialService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Font.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "services/AdsManager.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Boots the real game for each test and judges the rectangles the UI system would draw. SetUp()
// runs the game and collects the interface roots; a test then brings the world into a state and
// hands a Screen to check(), which calls show() once and measure() for each size. Changes to the
// world last through a test: a root hidden for one screen stays hidden until show() turns it on
// for another. Rects have y growing upwards while text lines count downwards, so measure()
// converts between the two.
constexpr float kSlack = 1.0f;       // pixels of rounding allowed at every edge
constexpr float kReadablePixels = 9; // the smallest glyph size a player can still read

app::Options headless(const testsupport::TempDir& data) {
    app::Options o;
    o.headless = true;
    o.frames = 150; // past the opening
    o.scene = "GameScene";
    o.dataDir = data.path().string();
    o.logLevel = "warning";
    o.language = "English";
    return o;
}

bool inside(const engine::Rect& r, const engine::Rect& outer) {
    return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack &&
           r.x + r.width <= outer.x + outer.width + kSlack &&
           r.y + r.height <= outer.y + outer.height + kSlack;
}

// Neighbours that touch or share up to one pixel do not count. With a spanning 0 to 100, b
// starting at 99 gives 100 < 100, which is false; b starting at 98 gives 99 < 100, an overlap if y
// agrees.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

// Rects that do not meet give a width or height of 0 instead of a negative one: 0 to 10 against 20
// to 30 gives x0 = 20, x1 = 10 and width 0.
engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::string describe(const engine::Rect& r) {
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
}

std::string pathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::GameObject* p = o.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

bool related(const engine::GameObject& a, const engine::GameObject& b) {
    return &a == &b || a.isChildOf(b) || b.isChildOf(a);
}

// The controls a player presses or drags, with where they are drawn.
bool isControl(const engine::GameObject& o) {
    return o.getComponent<engine::Button>() || o.getComponent<engine::Toggle>() ||
           o.getComponent<engine::Slider>();
}

// One screen of the game: the objects shown for it (everything inside them is measured), and the
// roots hidden so that only the panels of this screen are drawn.
struct Screen {
    std::string name;
    std::vector<std::string> shown; // root names or "root/child/..." paths, shown in this order
    // A panel over the play takes the keyboard and gamepad through its focus; the playing
    // screen's own controls have keys of their own (1-5, Esc).
    bool focused = true;
};

class ScreenLayout : public ::testing::Test {
protected:
    // Declared before game because members are built in this order and destroyed in reverse:
    // headless(data) reads the path while game is being built, and the directory outlives the
    // game.
    testsupport::TempDir data{"screen-layout"};
    app::GameApp game{headless(data), DUNGEON_CONTENT_DIR};
    engine::World* world = nullptr;
    std::vector<engine::GameObject*> uiRoots;

    void SetUp() override {
        ASSERT_EQ(game.run(), 0);
        world = &game.world();
        for (const auto& r : world->roots())
            if (r->getComponent<engine::Canvas>()) uiRoots.push_back(r.get());
    }

    // Splits at the first slash: "Dialogue/Window/Replies" looks up the root "Dialogue", then the
    // child path "Window/Replies". Inactive roots are found too, as a screen may still be hidden
    // when it is asked for.
    engine::GameObject* resolve(const std::string& path) {
        auto slash = path.find('/');
        engine::GameObject* root = world->findIncludingInactive(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->findChild(path.substr(slash + 1));
    }

    // Shows the objects of the screen (and the parents they need) and hides every other
    // interface root; a root the screen lives in is left alone, so what runs in it goes on.
    std::vector<engine::GameObject*> show(const Screen& screen) {
        std::vector<engine::GameObject*> shown;
        for (const std::string& path : screen.shown) {
            engine::GameObject* o = resolve(path);
            EXPECT_NE(o, nullptr) << path;
            if (o) shown.push_back(o);
        }
        for (engine::GameObject* r : uiRoots)
            if (std::none_of(shown.begin(), shown.end(),
                             [&](const engine::GameObject* o) { return related(*o, *r); }))
                r->setActive(false);
        // Parents are switched on too, because an active object under an inactive parent is not
        // drawn. This also brings back a root that an earlier check() hid.
        for (engine::GameObject* o : shown)
            for (engine::GameObject* p = o; p; p = p->parent())
                p->setActive(true);
        return shown;
    }

    // Measures what the interface draws at this screen size, for the shown objects.
    void measure(const std::vector<engine::GameObject*>& shown, engine::Vec2 size, bool focused) {
        auto& ui = *world->system<engine::UiSystem>();
        ui.setScreenSize(size);
        const engine::Rect screen{0, 0, size.x, size.y};
        // Ancestors of a shown object pass as well as its descendants, but siblings do not: with
        // MenuUi/Window/Menu shown, Window itself is measured, while an unlisted child of Window
        // is not.
        auto inShown = [&](const engine::GameObject& o) {
            return std::any_of(shown.begin(), shown.end(),
                               [&](const engine::GameObject* s) { return related(o, *s); });
        };
        struct Control {
            const engine::GameObject* object;
            engine::Rect rect;
        };
        std::vector<Control> controls;
        std::vector<engine::UiDrawItem> items = ui.drawList(*world);
        for (const engine::UiDrawItem& item : items) {
            const engine::GameObject& o = item.graphic->gameObject();
            if (inShown(o) && isControl(o)) controls.push_back({&o, item.rect});
        }
        for (const Control& c : controls) {
            EXPECT_TRUE(inside(c.rect, screen))
                << pathOf(*c.object) << " is drawn at " << describe(c.rect) << " off the screen";
            if (focused) {
                const auto* scope = c.object->getComponentInParent<engine::FocusScope>();
                EXPECT_TRUE(scope && scope->isActiveAndEnabled())
                    << pathOf(*c.object) << " is out of reach of the keyboard and gamepad";
            }
            for (const Control& d : controls) {
                // Comparing addresses takes each pair once and skips a control paired with itself;
                // otherwise one collision would be reported twice.
                if (c.object < d.object && !related(*c.object, *d.object)) {
                    EXPECT_FALSE(overlap(c.rect, d.rect))
                        << pathOf(*c.object) << " " << describe(c.rect) << " lies over "
                        << pathOf(*d.object) << " " << describe(d.rect);
                }
            }
        }
        for (const engine::UiDrawItem& item : items) {
            const engine::Text* text = item.text;
            if (!text || text->text.empty() || text->color.a <= 0) continue;
            const engine::GameObject& o = text->gameObject();
            if (!inShown(o)) continue;
            auto font = text->activeFont();
            ASSERT_NE(font, nullptr);
            const engine::Text::Layout layout =
                text->layout({item.rect.width, item.rect.height}, item.pixelScale);
            // The layout's size is in units before scaling, so it is turned into real pixels: 20
            // at a scale of 0.5 is 10 px and passes, 16 is 8 px and fails.
            const float px = float(layout.size) * item.pixelScale;
            const std::string what = pathOf(o) + " \"" + text->text + "\"";
            EXPECT_GE(px, kReadablePixels) << what << " is drawn at " << px << " px";
            EXPECT_TRUE(layout.fits) << what << " does not fit " << describe(item.rect);
            // Where the glyphs land: the lines' boxes, rect-relative with y down.
            float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
            for (const engine::Text::Line& line : layout.lines) {
                EXPECT_LE(line.width, item.rect.width + kSlack)
                    << what << " runs out of its rect " << describe(item.rect);
                left = std::min(left, line.x);
                right = std::max(right, line.x + line.width);
                // Baselines count downwards from the top of the rect and descent is negative below
                // the baseline, so both are subtracted. With a baseline of 20, an ascent of 15 and
                // a descent of -4, the line covers 5 to 24.
                top = std::min(top, line.baseline - font->ascent(px));
                bottom = std::max(bottom, line.baseline - font->descent(px));
            }
            // With no lines the four bounds still hold their starting values of plus and minus
            // 1e9, which would make a meaningless rect.
            if (layout.lines.empty()) continue;
            // Turns the box over into the upward y of the screen. With item.rect.y = 100, a height
            // of 40 and a line from 5 to 24, ink.y is 100 + 40 - 24 = 116 and the height is 19.
            engine::Rect ink{item.rect.x + left, item.rect.y + item.rect.height - bottom,
                             right - left, bottom - top};
            if (item.clipped) {
                ink = intersection(ink, item.clip); // a scrolled-away row shows nothing
                // Has to be skipped: an empty intersection keeps a position, and overlap() reports
                // even a zero-width rect when it lies more than a pixel inside a control.
                if (ink.width <= 0 || ink.height <= 0) continue;
            }
            EXPECT_TRUE(inside(ink, screen)) << what << " runs off the screen: " << describe(ink);
            for (const Control& c : controls) {
                // A label may lie over the control it is nested with. Captions under a Button are
                // left out against other controls too, because the button rects themselves were
                // compared above.
                if (!related(o, *c.object) && !o.getComponentInParent<engine::Button>()) {
                    EXPECT_FALSE(overlap(ink, c.rect))
                        << what << " " << describe(ink) << " lies over " << pathOf(*c.object) << " "
                        << describe(c.rect);
                }
            }
        }
    }

    // The objects are shown once and no frame is stepped between sizes, so all three passes
    // measure the same game state. The last size, 2400x1080, stays set afterwards.
    void check(const Screen& screen) {
        SCOPED_TRACE(screen.name);
        std::vector<engine::GameObject*> shown = show(screen);
        for (engine::Vec2 size :
             {engine::Vec2{800, 600}, engine::Vec2{1280, 720}, engine::Vec2{2400, 1080}}) {
            SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
            measure(shown, size, screen.focused);
        }
    }
};

TEST_F(ScreenLayout, ThePlayingScreenFitsEverySize) {
    check({"hud",
           {"GameUI/HUD", "GameUI/ProgressSlider", "GameUI/Indicator", "Pause", "Welcome/LeftStick",
            "Welcome/RightStick"},
           false});
    check({"welcome", {"Welcome/LeftHint", "Welcome/RightHint", "Welcome/BonusPanel"}});
}

TEST_F(ScreenLayout, TheArenaPanelFitsEverySize) {
    GamePlayManager* dungeon = nullptr;
    for (GamePlayManager* m : world->findComponents<GamePlayManager>())
        dungeon = m;
    ASSERT_NE(dungeon, nullptr);
    // Set through the class because these are static, and before EndOfArenaWave() so that the call
    // runs on an arena level with both counters at 25.
    GamePlayManager::level.levelType = Level::LevelType::arena;
    GamePlayManager::enemysOfWave = 25;
    GamePlayManager::leftEnemiesArena = 25;
    dungeon->EndOfArenaWave();
    for (int i = 0; i < 10; ++i)
        world->step(1.0f / 60.0f);
    check({"arena", {"GameUI/ArenaPanel"}});
}

TEST_F(ScreenLayout, EveryOfferFitsEverySize) {
    AdsManager* ads = AdsManager::instance.get();
    ASSERT_NE(ads, nullptr);
    for (auto earned : {AdsManager::Earned::gold, AdsManager::Earned::artifacte,
                        AdsManager::Earned::resurrection, AdsManager::Earned::sword}) {
        ads->AdInfo(earned, 10000);
        check({"offer " + std::to_string(int(earned)), {"Offers/OfferPanel"}});
    }
}

// The whole greeting, reply after reply, as the player reads it, then the reward it pays.
TEST_F(ScreenLayout, TheConversationAndItsRewardFitEverySize) {
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::current().beginFrame(1.0f / 60.0f);
            world->step(1.0f / 60.0f);
        }
    };
    // The hero is put about 1.41 units from the Npc, one sideways and one back, and no key is
    // pressed: being near is enough to open the window within the next five frames.
    world->find("player")->transform().setPosition(world->find("Npc")->transform().position() +
                                                   engine::Vec3{1, 0, -1});
    frames(5);
    engine::GameObject* window = resolve("Dialogue/Window");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->activeSelf());
    engine::GameObject* replies = window->findChild("Replies");
    ASSERT_NE(replies, nullptr);
    EXPECT_EQ(replies->childCount(), 4u);
    // The bound of 12 stops a conversation that never ends; the expectation after the loop then
    // fails because the window is still open. activeSelf() must be asked before check(), since
    // show() would switch a closed window back on.
    for (int step = 0; step < 12 && window->activeSelf(); ++step) {
        check({"dialogue step " + std::to_string(step), {"Dialogue/Window"}});
        replies->child(0)->getComponent<engine::Button>()->click();
        frames(1);
    }
    EXPECT_FALSE(window->activeSelf()) << "the greeting ends with the sword";
    check({"reward", {"Dialogue/RewardInfo"}});
}

TEST_F(ScreenLayout, AllFourRepliesFitBesideEachOther) {
    engine::GameObject* replies = resolve("Dialogue/Window/Replies");
    ASSERT_NE(replies, nullptr);
    // The longest replies the greeting offers, on every button at once.
    for (std::size_t k = 0; k < replies->childCount(); ++k) {
        // The conversation is not driven here, so the buttons are switched on by hand. No frame
        // runs between writing the texts and measuring them, so game code cannot replace them.
        replies->child(k)->setActive(true);
        auto* label = replies->child(k)->child(0)->getComponent<engine::Text>();
        ASSERT_NE(label, nullptr);
        label->text = "I'm not interested in old stories.";
    }
    resolve("Dialogue/Window/NpcLine/Text")->getComponent<engine::Text>()->text =
        "Stop, traveller! Few come down these stairs, and fewer still come back up them.";
    check({"four replies", {"Dialogue/Window"}});
}

TEST_F(ScreenLayout, EveryMenuPageFitsEverySize) {
    for (int page = 0; page < 6; ++page) {
        engine::GameObject* panel = resolve("MenuUi/Window/InfoPanel");
        ASSERT_NE(panel, nullptr);
        // Leaves only the page under test active; a page's position among the children has to
        // match the number in its name, which the Screen below uses.
        for (std::size_t p = 0; p < panel->childCount(); ++p)
            panel->child(p)->setActive(int(p) == page);
        check({"menu page " + std::to_string(page),
               {"MenuUi/Window/InfoPanel/Page" + std::to_string(page), "MenuUi/Window/Menu",
                "MenuUi/Window/Close", "MenuUi/Window/Hints", "MenuUi/Social"}});
    }
}

TEST_F(ScreenLayout, ThePanelsOverThePlayFitEverySize) {
    check({"end panel", {"EndGame"}});
    check({"end panel, second chance", {"EndGame/Sure"}});
}

TEST_F(ScreenLayout, TheSocialScreensFitEverySize) {
    engine::SocialService& social = engine::SocialService::current();
    social.showLeaderboard();
    check({"leaderboard", {"LeaderboardScreen"}});
    social.showAchievements();
    check({"achievements", {"AchievementsScreen"}});
}

} // namespace
