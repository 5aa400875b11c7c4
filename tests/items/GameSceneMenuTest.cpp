// The sword list and the artifact panel in the real game scene, played headless through the
// menu's own controls: the menu entries rebuild the pages, the rows' controls equip and sell, and
// the sword in the hero's hand follows.
#include "app/GameApp.h"
#include "hero/HeroInformation.h"
#include "items/ArtifactesInfo.h"
#include "items/ItemDataManager.h"
#include "items/UpdateCharacteristicsInfo.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the whole game headless, then goes on by hand: run() must return before world and hero are
// taken from it, and from there on each click steps the world once.
class GameSceneMenu : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options o;
        o.headless = true;
        o.frames = 150; // past the opening's 2 s
        o.scene = "GameScene";
        // The game gets a temporary data folder, so a test does not start from another run's data.
        o.dataDir = data.path().string();
        o.logLevel = "warning";
        o.language = "English";
        game = std::make_unique<app::GameApp>(o, DUNGEON_CONTENT_DIR);
        ASSERT_EQ(game->run(), 0);
        world = &game->world();
        // Shares the live hero, so the tests' changes to it are seen by the menu.
        hero = HeroInformation::player;
        ASSERT_TRUE(hero && ItemDataManager::itemDataBase);
        // The menu may be inactive after the run and click() accepts only active controls, so it
        // is switched on first.
        world->findIncludingInactive("MenuUi")->setActive(true);
    }

    // The part before the first slash names a root object, found even when inactive, and the rest
    // is looked up under it: "player/Hero/Sword/Models" gives "Hero/Sword/Models" under "player".
    // A path without a slash gives the root; a missing root gives null.
    engine::GameObject* object(const std::string& path) const {
        std::size_t slash = path.find('/');
        engine::GameObject* root = world->findIncludingInactive(path.substr(0, slash));
        return root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
    }
    void click(engine::GameObject* o) {
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        ASSERT_TRUE(button && button->isActiveAndEnabled()) << (o ? o->name() : "no object");
        button->click();
        // One frame passes so that what the click set off can take effect before the test looks.
        world->step(1.0f / 60);
    }
    // Returns child positions by their own active flag, so an inactive parent makes no difference.
    // A missing holder gives an empty list.
    std::vector<int> shown(const std::string& path) const {
        std::vector<int> out;
        engine::GameObject* holder = object(path);
        for (std::size_t i = 0; holder && i < holder->childCount(); ++i)
            if (holder->child(i)->activeSelf()) out.push_back(int(i));
        return out;
    }
    // The marker text makes a missing label fail a comparison instead of ending the run on a null
    // pointer.
    static std::string text(engine::GameObject* o) {
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }

    // Declared before game, so it is destroyed after it and the folder outlasts the game that uses
    // it.
    testsupport::TempDir data{"menu-pages"};
    std::unique_ptr<app::GameApp> game;
    engine::World* world = nullptr;
    std::shared_ptr<PlayerClass> hero;
};

constexpr const char* kSwords = "MenuUi/Window/InfoPanel/Page2/List/Swords";
constexpr const char* kRows = "MenuUi/Window/InfoPanel/Page3/Artifacts/Inventory/Rows";
constexpr const char* kHand = "player/Hero/Sword/Models";

TEST_F(GameSceneMenu, TheSwordEntryListsTheHerosSwordsAndItsEquipControlChangesTheSwordInHand) {
    const auto& swords = ItemDataManager::itemDataBase->swords;
    click(object("MenuUi/Window/Menu/Entry2"));
    EXPECT_TRUE(object("MenuUi/Window/InfoPanel/Page2")->activeSelf());
    EXPECT_EQ(shown(kSwords), std::vector<int>{0});
    // Name(1) is the English name, in line with the language set in SetUp.
    EXPECT_EQ(text(object(std::string(kSwords) + "/Sword0/Identity/Name")), swords[0]->Name(1));
    EXPECT_EQ(shown(kHand), std::vector<int>{0});

    // A reward brings the third sword; the hero is strong enough for it.
    hero->inventorySword.push_back(2);
    hero->playerLevel = swords[2]->requierLevel;
    click(object("MenuUi/Window/Menu/Entry2"));
    // Rows keep the sword's database position: the hero holds swords 0 and 2, so row 1 stays
    // hidden between them.
    EXPECT_EQ(shown(kSwords), (std::vector<int>{0, 2}));
    click(object(std::string(kSwords) + "/Sword2/Equip"));
    EXPECT_EQ(hero->currentSwordIndex, 2);
    EXPECT_EQ(shown(kHand), std::vector<int>{2});
    ASSERT_NE(swords[2]->swordMageType, TypeDamageMage::none) << "the content's third sword glows";
    for (int fx : {1, 2})
        EXPECT_TRUE(object("player/Hero/Sword/Glow")
                        ->child(std::size_t(fx))
                        ->getComponent<engine::ParticleEffect>()
                        ->isPlaying())
            << fx;
}

TEST_F(GameSceneMenu, TheArtifactEntryShowsEveryArtifactPastTwentyAndItsControlsEquipAndSell) {
    const auto& artifacts = ItemDataManager::itemDataBase->artifactes;
    hero->playerLevel = 2;
    hero->cellArtifactes = 1;
    for (int i = 0; i < 24; ++i)
        hero->inventoryArtifacte.push_back(0); // the first artifact opens at level 1
    click(object("MenuUi/Window/Menu/Entry3"));
    EXPECT_EQ(shown(kRows).size(), 24u);
    // The rows show the characteristic icons of the upgrade page.
    auto* upgrades =
        object("MenuUi/Window/InfoPanel/Page1/List")->getComponent<UpdateCharacteristicsInfo>();
    ASSERT_TRUE(upgrades);
    auto* panel = object("MenuUi/Window/InfoPanel/Page3/Artifacts")->getComponent<ArtifactesInfo>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->abilityObject.get(), upgrades);
    const std::size_t bonus = static_cast<std::size_t>(artifacts[0]->bonus);
    // The bonus kind is used as an index into the sprites, so its range is checked before the
    // access below.
    ASSERT_LT(bonus, upgrades->characteristicSprite.size());
    EXPECT_EQ(object(std::string(kRows) + "/ArtifactRow/About/Ability")
                  ->getComponent<engine::Image>()
                  ->sprite,
              upgrades->characteristicSprite[bonus]);

    click(object(std::string(kRows) + "/ArtifactRow/Equip"));
    EXPECT_EQ(hero->currentArtifactes, IntList{0});
    EXPECT_EQ(hero->cellArtifactes, 0);
    EXPECT_EQ(shown(kRows).size(), 23u);
    // Child 1 is the filled part of the cell; child 0, the lock, must be off.
    EXPECT_EQ(shown("MenuUi/Window/InfoPanel/Page3/Artifacts/Cells/Cell0"), std::vector<int>{1})
        << "cell 0 open and filled";

    const std::int32_t gold = hero->gold;
    // 24 rows less the equipped one leave 23, so the last stands at index 22; its child 3 is the
    // sell control.
    engine::GameObject* last = object(kRows)->child(22);
    click(last->child(3));
    EXPECT_EQ(hero->gold, gold + artifacts[0]->price);
    EXPECT_EQ(shown(kRows).size(), 22u);
}

} // namespace
