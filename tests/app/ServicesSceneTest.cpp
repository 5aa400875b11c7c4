// The reward offers and the welcome in the real game scene: the offer panel is placed, hidden
// until an offer is made, and its controls are bound to the offer manager, so a player can accept
// or close it; a new hero is greeted with the welcome panel once, and its take control pays.

#include "app/GameApp.h"
#include "hero/HeroInformation.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/social/SocialConfig.h"
#include "platform/social/SocialService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/PlayGames.h"
#include "shell/GameController.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Runs the real game for a fixed number of frames, then presses controls by calling click() on
// buttons and reads the result from the hero's gold, the panels' active flags and the time scale.
// Clicks take effect at once, so the checks after them step no frame; key presses have to be
// stepped through the world. Each test gives the game a TempDir of its own, declared first so that
// it outlives the game, and starts from a new hero. AdsManager, HeroInformation and SocialService
// are reached through static access, so they are read only after run() has built the scene.
app::Options headless(const testsupport::TempDir& data, int frames) {
    app::Options o;
    o.headless = true;
    o.frames = frames;
    o.scene = "GameScene";
    o.dataDir = data.path().string();
    o.logLevel = "warning";
    return o;
}

// Null covers both a missing path and an object without a Button.
engine::Button* buttonAt(engine::GameObject& panel, const char* path) {
    engine::GameObject* o = panel.findChild(path);
    return o ? o->getComponent<engine::Button>() : nullptr;
}

} // namespace

TEST(ServicesScene, TheOfferPanelsControlsAcceptAndCloseTheOffer) {
    testsupport::TempDir data{"services-scene"};
    app::GameApp game(headless(data, 150), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    AdsManager* ads = AdsManager::instance.get();
    ASSERT_NE(ads, nullptr);
    engine::GameObject* manager = world.find("GameManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getComponent<GameController>()->ads.get(), ads);
    engine::GameObject* panel = ads->adsInfo.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeInHierarchy());
    // The artifact offer shows the upgrade panel's characteristic icons.
    ASSERT_EQ(ads->bonusAbility.size(), 12u);
    // The spelling is part of the sprite path and is compared letter by letter; the size asserted
    // before it keeps index 7 in range.
    EXPECT_EQ(ads->bonusAbility[7], "Sprites/Characteristics/Accurcy");

    engine::Button* accept = buttonAt(*panel, "Accept");
    engine::Button* close = buttonAt(*panel, "Close");
    ASSERT_TRUE(accept && close);

    const std::int32_t gold = HeroInformation::player->gold;
    ads->AdInfo(AdsManager::Earned::gold, 10000);
    EXPECT_TRUE(panel->activeInHierarchy());
    close->click();
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(HeroInformation::player->gold, gold);

    // A second offer after a closed one: the exact sum shows that 10000 is paid once, and that
    // nothing of the closed offer is left over, which would give 20000.
    ads->AdInfo(AdsManager::Earned::gold, 10000);
    accept->click();
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(HeroInformation::player->gold, gold + 10000);
    engine::GameObject* menu = world.findIncludingInactive("MenuUi");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->activeSelf());
    // Accepting gold also opens the menu at the page with index 4, counted from 0, and stops the
    // game time.
    EXPECT_TRUE(menu->findChild("Window/InfoPanel")->child(4)->activeSelf());
    EXPECT_EQ(world.time().timeScale, 0);

    // The panel's other choice takes a random artifact instead, and closes the offer.
    engine::Button* artifact = buttonAt(*panel, "Artifact");
    ASSERT_NE(artifact, nullptr);
    const std::size_t owned = HeroInformation::player->inventoryArtifacte.size();
    // Made while the menu is open and time stands still; the offer still works, because the click
    // is a direct call. The gold stays at the 10000 paid earlier, and the menu moves to the page
    // with index 3.
    ads->AdInfo(AdsManager::Earned::gold, 10000);
    artifact->click();
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(HeroInformation::player->inventoryArtifacte.size(), owned + 1);
    EXPECT_EQ(HeroInformation::player->gold, gold + 10000) << "the gold of that offer is not paid";
    EXPECT_TRUE(menu->findChild("Window/InfoPanel")->child(3)->activeSelf());
}

TEST(ServicesScene, ANewHeroIsWelcomedOnceAndTheTakeControlPaysTheBonus) {
    testsupport::TempDir data{"services-welcome"};
    {
        // The block ends this game's life before the second one starts on the same directory.
        app::GameApp game(headless(data, 150), DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        engine::GameObject* panel = game.world().find("Welcome/BonusPanel");
        ASSERT_NE(panel, nullptr) << "the welcome panel is shown after the 2 s of the sticks";
        engine::GameObject* label = panel->child(3);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->getComponent<engine::Text>()->text.empty());
        // The larger bonus stays on offer; only its reward badge goes when the welcome shows.
        EXPECT_TRUE(panel->findChild("Double")->activeSelf());
        EXPECT_FALSE(panel->findChild("Double/AdBadge")->activeSelf());
        engine::Button* take = buttonAt(*panel, "Take");
        ASSERT_NE(take, nullptr);
        const std::int32_t gold = HeroInformation::player->gold;
        take->click();
        EXPECT_EQ(HeroInformation::player->gold, gold + 1000);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(HeroInformation::player->settings.firstStart);
    }
    // The hero was saved with the welcome behind him: the next launch does not greet again.
    app::GameApp again(headless(data, 150), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(again.run(), 0);
    // Searched for among inactive objects too, because the panel is expected to be hidden;
    // activeInHierarchy() is also false when only a parent is hidden.
    engine::GameObject* panel = again.world().findIncludingInactive("BonusPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeInHierarchy());
}

TEST(ServicesScene, TheMenusSocialButtonsSignInReportAndOpenTheScreens) {
    testsupport::TempDir data{"services-social"};
    // Thirty frames are enough here: sign-in happens early and the menu is switched on by hand, so
    // the opening need not be over.
    app::GameApp game(headless(data, 30), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    engine::SocialService& social = engine::SocialService::current();
    ASSERT_TRUE(social.isSignedIn()) << "PlayGames signs the local user in on its first frame";
    ASSERT_NE(PlayGames::Instance.get(), nullptr);

    engine::GameObject* menu = world.findIncludingInactive("MenuUi");
    ASSERT_NE(menu, nullptr);
    menu->setActive(true);
    engine::GameObject* buttons = menu->findChild("Social");
    ASSERT_NE(buttons, nullptr);
    engine::Button* leaderboard = buttonAt(*buttons, "Leaderboard");
    engine::Button* post = buttonAt(*buttons, "PostScore");
    engine::Button* achievements = buttonAt(*buttons, "Achievements");
    ASSERT_TRUE(leaderboard && post && achievements);

    HeroInformation::player->score = 345;
    // The new score has to be in place, and UpdateInformation() called, before the press, so that
    // the posted value is 345.
    HeroInformation::UpdateInformation();
    post->click();
    engine::GameObject* board = world.findIncludingInactive("LeaderboardScreen");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->activeSelf());
    const engine::SocialConfig config = engine::SocialConfig::load().value();
    // Looks the score up under the configured leaderboard id, which is where the post has to land;
    // best is empty if nothing was recorded.
    auto best = social.localBestScore(config.leaderboard.id);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 345);

    achievements->click();
    engine::GameObject* list = world.findIncludingInactive("AchievementsScreen");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->activeSelf());
    EXPECT_FALSE(board->activeSelf()) << "one screen closes the other";
    leaderboard->click();
    EXPECT_TRUE(board->activeSelf());
}

TEST(ServicesScene, TheLargerWelcomeBonusBecomesAnOfferOf10000) {
    testsupport::TempDir data{"services-double"};
    app::GameApp game(headless(data, 150), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::GameObject* panel = game.world().find("Welcome/BonusPanel");
    ASSERT_NE(panel, nullptr);
    engine::Button* twice = buttonAt(*panel, "Double");
    ASSERT_NE(twice, nullptr);
    // Swaps the welcome for an ordinary offer in the AdsManager's panel; the checks below see the
    // 10000 paid on Accept.
    twice->click();
    EXPECT_FALSE(panel->activeSelf());
    engine::GameObject* offer = AdsManager::instance->adsInfo.get();
    ASSERT_TRUE(offer && offer->activeInHierarchy());
    EXPECT_EQ(offer->findChild("Amount/Label")->getComponent<engine::Text>()->text, "10000");
    // Read after Double and before Accept, so the difference is what Accept pays.
    const std::int32_t gold = HeroInformation::player->gold;
    buttonAt(*offer, "Accept")->click();
    EXPECT_EQ(HeroInformation::player->gold, gold + 10000);
    EXPECT_EQ(game.world().time().timeScale, 0) << "the shop page stops the game";
}

TEST(ServicesScene, EscapeClosesTheLeaderboardOverTheMenuBeforeTheMenuItself) {
    testsupport::TempDir data{"services-escape"};
    // Past the opening, with the new hero's welcome taken: the menu key answers from then on.
    app::GameApp game(headless(data, 150), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    engine::GameObject* welcome = world.find("Welcome/BonusPanel");
    ASSERT_NE(welcome, nullptr);
    buttonAt(*welcome, "Take")->click();
    engine::Input& input = engine::Input::current();
    auto tap = [&](engine::KeyCode key) {
        // One frame with the key down and one with it up; without the release, the next tap would
        // not be a new press. feed() comes before beginFrame() so that the event belongs to the
        // frame being stepped.
        for (bool down : {true, false}) {
            input.feed(down ? engine::InputEvent::keyPressed(key)
                            : engine::InputEvent::keyReleased(key));
            input.beginFrame(1.0f / 60);
            world.step(1.0f / 60);
        }
    };
    engine::GameObject* menu = world.findIncludingInactive("MenuUi");
    ASSERT_NE(menu, nullptr);
    tap(engine::KeyCode::escape);
    ASSERT_TRUE(menu->activeSelf());
    buttonAt(*menu, "Social/Leaderboard")->click();
    engine::GameObject* board = world.findIncludingInactive("LeaderboardScreen");
    ASSERT_TRUE(board && board->activeSelf());

    // One tap must close just one layer: if the menu reacted to the same key, both would close and
    // the player would be back in the game.
    tap(engine::KeyCode::escape);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_TRUE(menu->activeSelf()) << "the key was the screen's";
    // With the screen gone, the same key now reaches the menu, and closing it lets time run again.
    tap(engine::KeyCode::escape);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(world.time().timeScale, 1);
}
