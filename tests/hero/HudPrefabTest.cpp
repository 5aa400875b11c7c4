// The HUD prefab the game scene places: it builds with the parts the hub, the hero's bars and
// the star row write to, and every star sprite it names is there to draw.
#include "HeroTestSupport.h"
#include "combat/PlayerManager.h"
#include "hero/PlayerBar.h"
#include "hero/SetStars.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

using herotest::HeroTest;

TEST_F(HeroTest, TheHudPrefabCarriesTheLabelsBarsAndStarsTheHubWrites) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    engine::ComponentRegistry registry;
    engine::registerUiComponents(registry);
    // The prefab mixes plain UI parts with hero components such as SetStars, so both sets are
    // registered before it is built.
    registerHeroComponents(registry);
    engine::World world;
    auto& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
    auto placed = prefabs.instantiate("Hero/HUD", nullptr, {}, engine::Quat{});
    ASSERT_TRUE(placed) << placed.error();
    engine::GameObject& hud = *placed.value();
    // A missing Stars child and a missing SetStars component both end as null here, so the assert
    // below stops the test before anything is dereferenced.
    auto* row = hud.findChild("Stars") ? hud.findChild("Stars")->getComponent<SetStars>() : nullptr;
    auto* health = hud.findChild("HealthBar");
    auto* experience = hud.findChild("ExperienceBar");
    ASSERT_TRUE(row && health && experience);
    for (const std::string& sprite : SetStars::stars)
        EXPECT_TRUE(engine::Resources::loadBytes(sprite)) << sprite;
    // Pins the list to the empty sprite plus three cycle sprites, and keeps the loop above from
    // passing on an empty list.
    ASSERT_EQ(SetStars::stars.size(), 4u);

    // Batching lets the labels and sliders be wired before the components start up and write to
    // them.
    world.beginBatch();
    auto& hero = world.createObject("player");
    auto& manager = hero.addComponent<PlayerManager>();
    auto& bar = hero.addComponent<PlayerBar>();
    manager.sliderHelth = health->getComponent<engine::Slider>();
    manager.sliderExperiance = experience->getComponent<engine::Slider>();
    auto& hub = world.createObject("GameManager").addComponent<HeroInformation>();
    hub.textPlayerGold = hud.findChild("Gold");
    hub.textPlayerScore = hud.findChild("Score");
    hub.textPlayerExp = hud.findChild("Crystals");
    hub.playerLevel = hud.findChild("LevelBadge/Level");
    world.endBatch();
    ASSERT_TRUE(manager.sliderHelth && manager.sliderExperiance);

    world.step(0.05f);
    // Dungeon level 2 lights the first two stars and game level 1 picks the sprite at index 1, so
    // child 1 is lit and child 2 is empty.
    HeroInformation::player->dungeonLevel = 2;
    HeroInformation::player->gameLevel = 1;
    SetStars::Set();
    // CheckExperience adds a bonus for dungeon level 2 and game level 1 itself, so that part is
    // taken off first. The hero ends on 575 of 1150, which is a bar at 0.5.
    bar.CheckExperience(575 - (2 + 1) * PlayerBar::kBonusPerLevel); // half of 1150
    // Twelve frames of 0.05 s give the bar animation 0.6 s to reach its end.
    for (int i = 0; i < 12; ++i)
        world.step(0.05f);
    EXPECT_EQ(hud.findChild("Crystals")->getComponent<engine::Text>()->text, "3");
    EXPECT_EQ(hud.findChild("LevelBadge/Level")->getComponent<engine::Text>()->text, "1");
    ASSERT_EQ(hud.findChild("Stars")->childCount(), 5u);
    EXPECT_EQ(hud.findChild("Stars")->child(1)->getComponent<engine::Image>()->sprite,
              "Sprites/Hero/Star1");
    EXPECT_EQ(hud.findChild("Stars")->child(2)->getComponent<engine::Image>()->sprite,
              "Sprites/Hero/StarEmpty");
    auto* fill = experience->findChild("Fill Area/Fill")->getComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
}
