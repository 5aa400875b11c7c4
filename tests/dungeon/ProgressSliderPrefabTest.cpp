// The progress slider prefab the game screen places: it builds, its fill follows the value the
// dungeon manager eases it to, and the icons the manager is given are there to draw.

#include "DungeonFixture.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace {

// The order matters: SetBossSlider picks an icon by its position here, so 2 gives the demon
// sprite.
const std::vector<std::string> kIcons = {"Sprites/Dungeon/Arena", "Sprites/Dungeon/Boss",
                                         "Sprites/Dungeon/Demon"};

class ProgressSliderPrefab : public dungeontest::DungeonFixture {
protected:
    engine::ComponentRegistry registry;
};

} // namespace

TEST_F(ProgressSliderPrefab, TheFillFollowsTheManagersSliderAndEveryIconExists) {
    engine::Resources::setRoot(DUNGEON_CONTENT_DIR);
    // The component types must be registered before the prefab is instantiated, or its slider and
    // image could not be built from their names.
    engine::registerUiComponents(registry);
    auto& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
    auto placed = prefabs.instantiate("Dungeon/ProgressSlider", nullptr, {}, engine::Quat{});
    ASSERT_TRUE(placed) << placed.error();
    engine::GameObject& root = *placed.value();
    auto* progress = root.getComponent<engine::Slider>();
    auto* fill = root.findChild("Fill Area/Fill");
    auto* iconImage =
        root.findChild("Icon") ? root.findChild("Icon")->getComponent<engine::Image>() : nullptr;
    ASSERT_TRUE(progress && fill && iconImage);
    for (const std::string& sprite : kIcons)
        EXPECT_TRUE(engine::Resources::loadBytes(sprite)) << sprite;

    // The batch holds back the manager's start until its slider and icons are set. That start
    // hides the slider, which is why the root is inactive right after the batch.
    world.beginBatch();
    gpm = &manager.addComponent<GamePlayManager>();
    gpm->slider = progress;
    gpm->sliderIcon = iconImage;
    gpm->sliderIcons = kIcons;
    world.endBatch();
    EXPECT_FALSE(root.activeSelf());

    // The hiding sequence from the manager's start may still be running, but the sequence started
    // last decides the end, so the fill reaches 1.
    gpm->SetBossSlider(true, 2);
    halfSecond();
    EXPECT_TRUE(root.activeSelf());
    EXPECT_EQ(iconImage->sprite, kIcons[2]);
    EXPECT_FLOAT_EQ(fill->getComponent<engine::RectTransform>()->anchorMax.x, 1.0f);
    // Eases from the full slider down to 0.25, and the fill's right anchor must follow to a
    // quarter of the width.
    gpm->startRoutine(GamePlayManager::UpdateValue(0.25f));
    halfSecond();
    EXPECT_FLOAT_EQ(fill->getComponent<engine::RectTransform>()->anchorMax.x, 0.25f);
}
