// The game's own scenes as the program runs them: every scene of the build list starts cleanly,
// the loading screen greets the player in the menu language, and the game scene carries the
// objects and layouts its components find by name and by child position.

#include "app/GameApp.h"
#include "combat/SkillButton.h"
#include "hero/HeroInformation.h"
#include "hero/Indicator.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/GameController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

app::Options headless(const testsupport::TempDir& data, std::string scene, int frames) {
    app::Options o;
    o.headless = true;
    o.frames = frames;
    o.scene = std::move(scene);
    o.dataDir = data.path().string();
    o.logLevel = "warning";
    return o;
}

// A root object, shown or not (the menu and the end panel start hidden).
engine::GameObject* root(engine::World& world, const std::string& name) {
    for (const auto& r : world.roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

std::string sceneOf(engine::World& world) {
    auto* scenes = world.system<engine::SceneManager>();
    return scenes ? scenes->currentSceneName() : "<no scene manager>";
}

// What a run left in the data folder, read after the game has closed its store.
struct Stored {
    bool watch = false;
    bool hero = false;
};
Stored storedIn(const testsupport::TempDir& data) {
    auto store = engine::StoredSettings::open(data.path() / "settings.db");
    if (!store) return {};
    return {store->getInt("watch") == 1, store->hasKey("GameSave")};
}

std::string labelOf(const engine::GameObject* o) {
    const auto* text = o ? o->getComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no label>";
}

} // namespace

TEST(GameScenes, EveryBuildListSceneStartsWithoutAWarning) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    auto list = engine::BuildList::load();
    ASSERT_TRUE(list) << list.error();
    EXPECT_EQ(*list.value().nameAt(0), "Loading");
    EXPECT_EQ(*list.value().nameAt(1), "GameScene");
    EXPECT_EQ(*list.value().nameAt(2), "Ondrak");
    for (const std::string& scene : list.value().scenes()) {
        SCOPED_TRACE(scene);
        testsupport::TempDir data{"scenes"};
        testsupport::LogCapture log;
        app::GameApp game(headless(data, scene, 5), DUNGEON_CONTENT_DIR);
        EXPECT_EQ(game.run(), 0);
        EXPECT_EQ(game.world().time().frameCount, 5);
        for (const auto& line : log.lines)
            ADD_FAILURE() << line.text;
    }
}

TEST(GameScenes, TheLoadingScreenSpeaksTheMenuLanguage) {
    struct Case {
        const char* systemLanguage;
        const char* title;
        const char* hints; // the text file the hint line is one piece of
    };
    for (const Case& c :
         {Case{"Russian", "Подземелье", "RU/info.txt"},
          Case{"Ukrainian", "Подземелье", "RU/info.txt"}, Case{"English", "ﺔﻧﺍﺰﻧﺯ", "EN/info.txt"},
          Case{"Japanese", "ﺔﻧﺍﺰﻧﺯ", "EN/info.txt"}}) {
        SCOPED_TRACE(c.systemLanguage);
        testsupport::TempDir data{"scenes"};
        app::Options o = headless(data, "Loading", 3);
        o.language = c.systemLanguage;
        app::GameApp game(o, DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        EXPECT_EQ(labelOf(game.world().find("LoadingUI/Title")), c.title);
        // The bar is up from the first frame, long before the game scene starts loading, and its
        // caption reads what it shows.
        engine::GameObject* bar = game.world().find("LoadingUI/Progress");
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->activeInHierarchy());
        EXPECT_EQ(labelOf(game.world().find("LoadingUI/Percent")), "0%");

        const std::string hint = labelOf(game.world().find("LoadingUI/Hint"));
        std::ifstream file(std::filesystem::path(DUNGEON_CONTENT_DIR) / c.hints);
        std::stringstream hints;
        hints << file.rdbuf();
        ASSERT_FALSE(hints.str().empty());
        EXPECT_GT(hint.size(), 10u);
        EXPECT_NE(hints.str().find(hint), std::string::npos) << hint;
    }
}

TEST(GameScenes, TheLoadingScreensPictureIsThere) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    auto scene = engine::Resources::loadJson("Scenes/Loading");
    ASSERT_TRUE(scene);
    const std::string dump = scene->dump();
    ASSERT_NE(dump.find("Sprites/Loading/Background"), std::string::npos);
    auto png = engine::Resources::loadBytes("Sprites/Loading/Background");
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 24u);
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
}

TEST(GameScenes, TheGameSceneHoldsWhatItsComponentsFind) {
    testsupport::TempDir data{"scenes"};
    // Past the opening's 2 s, when the pause control is back.
    app::GameApp game(headless(data, "GameScene", 150), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    for (const char* name : {"GameManager", "player", "GameUI", "Pause"}) {
        engine::GameObject* o = root(world, name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(o->activeSelf()) << name;
    }
    for (const char* name : {"EndGame", "MenuUi"}) {
        engine::GameObject* o = root(world, name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(o->activeSelf()) << name << " starts hidden";
    }
    EXPECT_EQ(root(world, "player")->tag(), "Player");
    EXPECT_NE(world.findWithTag("ondrak"), nullptr);

    // The dungeon manager shows and hides the NPC's quest indicator as child 4.
    engine::GameObject* npc = root(world, "Npc");
    ASSERT_NE(npc, nullptr);
    ASSERT_GT(npc->childCount(), 4u);
    EXPECT_EQ(npc->child(4)->name(), "QuestIndicator");

    // The menu's six entries and the panel's six pages, captioned from the menu texts.
    engine::GameObject* window = root(world, "MenuUi")->findChild("Window");
    ASSERT_NE(window, nullptr);
    engine::GameObject* menu = window->findChild("Menu");
    engine::GameObject* panel = window->findChild("InfoPanel");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(menu->childCount(), 6u);
    ASSERT_EQ(panel->childCount(), 6u);
}

TEST(GameScenes, TheMenuIsCaptionedInTheMenuLanguageWhenItOpens) {
    struct Case {
        const char* systemLanguage;
        std::vector<std::string> captions;
    };
    const std::vector<Case> cases = {
        {"Russian", {"Герой", "Улучшения", "Мечи", "Артефакты", "Магазин", "Настройки"}},
        {"English", {"Hero", "Upgrades", "Swords", "Artifacts", "Shop", "Settings"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemLanguage);
        testsupport::TempDir data{"scenes"};
        // The languages are chosen on the first start and stored; a later start of the game
        // scene, with nothing left of the first run, reads them back.
        {
            app::Options o = headless(data, "Loading", 1);
            o.language = c.systemLanguage;
            app::GameApp loading(o, DUNGEON_CONTENT_DIR);
            ASSERT_EQ(loading.run(), 0);
        }
        engine::StaticState::resetAll();
        app::GameApp game(headless(data, "GameScene", 2), DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        engine::GameObject* menuUi = root(game.world(), "MenuUi");
        ASSERT_NE(menuUi, nullptr);
        menuUi->setActive(true);
        game.world().step(1.0f / 60.0f);
        engine::GameObject* menu = menuUi->findChild("Window/Menu");
        engine::GameObject* panel = menuUi->findChild("Window/InfoPanel");
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            EXPECT_EQ(labelOf(menu->child(i)->child(0)), c.captions[i]) << "entry " << i;
            EXPECT_EQ(labelOf(panel->child(i)->child(0)), c.captions[i]) << "page " << i;
        }
        EXPECT_NE(labelOf(menuUi->findChild("Window/InfoPanel/Page0/Hint")), "")
            << "a hint from the hints";
    }
}

// The first launch of the program as a player meets it, at the fixed headless frame time: the
// loading screen waits its 55 s, loads the game scene in the background, and the opening saves
// the new hero; every later launch goes straight to the game scene with that hero.
TEST(GameScenes, TheFirstLaunchWaitsOnTheLoadingScreenAndLaterLaunchesGoStraightIn) {
    testsupport::TempDir data{"scenes"};
    {
        // 50 s in: still waiting. A launch cut short here waits again next time.
        app::GameApp game(headless(data, "", 3000), DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        EXPECT_EQ(sceneOf(game.world()), "Loading");
        EXPECT_NE(game.world().find("LoadingUI/Progress"), nullptr);
    }
    Stored interrupted = storedIn(data);
    EXPECT_FALSE(interrupted.watch);
    EXPECT_FALSE(interrupted.hero);
    {
        testsupport::LogCapture log;
        app::GameApp game(headless(data, "", 4000), DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        EXPECT_EQ(sceneOf(game.world()), "GameScene");
        EXPECT_NE(game.world().find("GameManager"), nullptr);
        EXPECT_EQ(game.world().find("LoadingUI"), nullptr) << "the loading screen is gone";
        for (const auto& line : log.lines)
            ADD_FAILURE() << line.text;
        Stored first = storedIn(data);
        EXPECT_TRUE(first.watch);
        EXPECT_TRUE(first.hero) << "the opening saved the new hero";
        // Mark the saved hero, so the next launch shows whether it loaded him or made another.
        ASSERT_NE(HeroInformation::player, nullptr);
        HeroInformation::player->gold = 777;
        GameController::PlayerSave();
    }
    engine::StaticState::resetAll();
    {
        app::GameApp game(headless(data, "", 3), DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game.run(), 0);
        EXPECT_EQ(sceneOf(game.world()), "GameScene");
        EXPECT_NE(game.world().find("GameManager"), nullptr);
        ASSERT_NE(HeroInformation::player, nullptr);
        EXPECT_EQ(HeroInformation::player->gold, 777);
    }
}

TEST(GameScenes, TheHeroTouchingTheOndrakGateOpensTheSceneAtIndexTwo) {
    testsupport::TempDir data{"scenes"};
    app::GameApp game(headless(data, "GameScene", 3), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    engine::GameObject* gate = world.findWithTag("ondrak");
    engine::GameObject* hero = root(world, "player");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(hero, nullptr);
    for (int frame = 0; frame < 10; ++frame)
        world.step(1.0f / 60.0f);
    EXPECT_EQ(sceneOf(world), "GameScene") << "the hero starts away from the gate";
    // Gold picked up since the last save point goes through the gate with him.
    ASSERT_NE(HeroInformation::player, nullptr);
    HeroInformation::player->gold += 54;
    const std::int32_t gold = HeroInformation::player->gold;
    hero->transform().setPosition(gate->transform().position());
    for (int frame = 0; frame < 10 && sceneOf(world) == "GameScene"; ++frame)
        world.step(1.0f / 60.0f);
    EXPECT_EQ(sceneOf(world), "Ondrak");
    EXPECT_NE(world.find("Room/Altar"), nullptr);

    // Back in the hall, the hero is the one stored on the way out.
    HeroInformation::player->gold = 0;
    auto* scenes = world.system<engine::SceneManager>();
    ASSERT_NE(scenes, nullptr);
    scenes->loadScene("GameScene");
    for (int frame = 0; frame < 3; ++frame)
        world.step(1.0f / 60.0f);
    ASSERT_EQ(sceneOf(world), "GameScene");
    ASSERT_NE(HeroInformation::player, nullptr);
    EXPECT_EQ(HeroInformation::player->gold, gold);
}

// The menu as the player works it in the game scene: the pause control opens it, the shop entry
// stops the game, and the close control puts everything back through Pause.
TEST(GameScenes, ThePauseControlOpensTheMenuAndItsCloseControlResumes) {
    testsupport::TempDir data{"scenes"};
    app::GameApp game(headless(data, "GameScene", 150), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    engine::GameObject* pauseControl = root(world, "Pause");
    engine::GameObject* menuUi = root(world, "MenuUi");
    ASSERT_NE(pauseControl, nullptr);
    ASSERT_NE(menuUi, nullptr);
    auto press = [&](engine::GameObject* control) {
        ASSERT_NE(control, nullptr);
        auto* button = control->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << control->name();
        button->click();
        world.step(1.0f / 60.0f);
    };
    auto shownPage = [&] {
        engine::GameObject* panel = menuUi->findChild("Window/InfoPanel");
        int shown = -1;
        for (std::size_t p = 0; p < panel->childCount(); ++p)
            if (panel->child(p)->activeSelf()) shown = shown < 0 ? static_cast<int>(p) : -2;
        return shown; // -2: more than one page is up
    };

    ASSERT_TRUE(pauseControl->activeSelf());
    press(pauseControl->findChild("MenuButton"));
    EXPECT_TRUE(menuUi->activeSelf());
    EXPECT_FALSE(pauseControl->activeSelf());
    EXPECT_TRUE(GameController::pause);
    EXPECT_EQ(shownPage(), 0);

    press(menuUi->findChild("Window/Menu/Entry4"));
    EXPECT_EQ(shownPage(), 4);
    EXPECT_EQ(world.time().timeScale, 0.0f) << "the shop stops the game";
    press(menuUi->findChild("Window/Menu/Entry5"));
    EXPECT_EQ(shownPage(), 5);
    EXPECT_EQ(world.time().timeScale, 0.0f) << "only Pause brings the game back";

    press(menuUi->findChild("Window/Close"));
    EXPECT_FALSE(menuUi->activeSelf());
    EXPECT_TRUE(pauseControl->activeSelf());
    EXPECT_FALSE(GameController::pause);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST(GameScenes, TheHudIndicatorShowsOnDemandAndATapHidesIt) {
    testsupport::TempDir data{"scenes"};
    app::GameApp game(headless(data, "GameScene", 3), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    engine::GameObject* carrier = world.find("GameUI/Indicator");
    ASSERT_NE(carrier, nullptr);
    engine::GameObject* panel = carrier->findChild("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << "hidden until something shows it";
    auto* indicator = carrier->getComponent<Indicator>();
    ASSERT_NE(indicator, nullptr);
    indicator->ShowIndicator(1, 7);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(labelOf(panel->findChild("Count")), "7");
    auto* button = panel->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(panel->activeSelf());
}

TEST(GameScenes, ALockedSkillButtonOpensTheMenuOnTheShopPage) {
    testsupport::TempDir data{"scenes"};
    app::GameApp game(headless(data, "GameScene", 150), DUNGEON_CONTENT_DIR);
    ASSERT_EQ(game.run(), 0);
    engine::World& world = game.world();
    engine::GameObject* pauseControl = root(world, "Pause");
    engine::GameObject* menuUi = root(world, "MenuUi");
    ASSERT_NE(pauseControl, nullptr);
    ASSERT_NE(menuUi, nullptr);
    engine::GameObject* skills = pauseControl->findChild("Skills");
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->childCount(), 5u);
    // A new hero has no element yet: every skill is locked.
    for (std::size_t i = 0; i < skills->childCount(); ++i) {
        auto* button = skills->child(i)->getComponent<SkillButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->index, static_cast<int>(i));
        EXPECT_FALSE(button->isRequire);
    }
    auto* control = skills->child(1)->getComponent<engine::Button>();
    ASSERT_NE(control, nullptr);
    control->click();
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(menuUi->activeSelf());
    EXPECT_FALSE(pauseControl->activeSelf());
    engine::GameObject* panel = menuUi->findChild("Window/InfoPanel");
    ASSERT_NE(panel, nullptr);
    for (std::size_t p = 0; p < panel->childCount(); ++p)
        EXPECT_EQ(panel->child(p)->activeSelf(), p == 4u) << p;
    EXPECT_EQ(world.time().timeScale, 0.0f) << "the shop stops the game";
    EXPECT_FALSE(skills->child(1)->getComponent<SkillButton>()->isCoolDown);
}
