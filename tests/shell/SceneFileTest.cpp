// The settings panels and the hero input as a scene file gives them: every authored field is
// read by its name and the panels apply the stored settings as the scene is built.

#include "combat/CombatComponents.h"
#include "combat/MainInput.h"
#include "hero/HeroInformation.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/InputComponents.h"
#include "platform/input/TouchPad.h"
#include "platform/render/Bloom.h"
#include "platform/render/RenderComponents.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiComponents.h"
#include "shell/ChangeMusicVolume.h"
#include "shell/ChangeSensJoyctic.h"
#include "shell/ShellComponents.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The order of the roots matters: Settings is the sixth, and the test takes it by index.
// References are paths from the root, so "/Music" is the audio source and "/Settings/Music" the
// slider of the same name. Each slider has its label as the fourth child, after Background, Fill
// and Handle. The label and the bloom effect are not given as fields; the panel has to find them.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "fields": {"loop": true}}]},
    {"name": "GameManager", "components": [{"type": "AudioSource"}]},
    {"name": "player", "components": [
      {"type": "MainInput", "fields": {"crossInput": true, "speedRotation": 9}}]},
    {"name": "Camera", "components": [{"type": "Camera"}, {"type": "Bloom"}]},
    {"name": "Pad", "components": [{"type": "TouchPad"}]},
    {"name": "Settings", "children": [
      {"name": "Audio", "components": [{"type": "ChangeMusicVolume", "fields": {
        "audioSourceMusic": "/Music", "audioSourceSound": "/GameManager",
        "sliderMusic": "/Settings/Music", "sliderSound": "/Settings/Sound",
        "sliderPad": "/Settings/Pad", "toggleMute": "/Settings/Mute", "bloom": "/Settings/Bloom",
        "mainInput": "/player", "camerA": "/Camera", "pad": "/Pad"}}]},
      {"name": "Music", "components": [{"type": "Slider"}], "children": [
        {"name": "Background"}, {"name": "Fill"}, {"name": "Handle"},
        {"name": "Value", "components": [{"type": "Text"}]}]},
      {"name": "Sound", "components": [{"type": "Slider"}], "children": [
        {"name": "Background"}, {"name": "Fill"}, {"name": "Handle"},
        {"name": "Value", "components": [{"type": "Text"}]}]},
      {"name": "Pad", "components": [{"type": "Slider", "fields": {"maxValue": 5}}], "children": [
        {"name": "Background"}, {"name": "Fill"}, {"name": "Handle"},
        {"name": "Value", "components": [{"type": "Text"}]}]},
      {"name": "Mute", "components": [{"type": "Toggle"}]},
      {"name": "Bloom", "components": [{"type": "Toggle"}]}
    ]},
    {"name": "Controls", "components": [
      {"type": "ChangeSensJoyctic", "fields": {"pad": "/Pad", "slider": "/Controls/Slider"}}],
     "children": [
      {"name": "Slider", "components": [{"type": "Slider", "fields": {"maxValue": 5}}],
       "children": [{"name": "Background"}, {"name": "Fill"}, {"name": "Handle"},
                    {"name": "Value", "components": [{"type": "Text"}]}]}
    ]}
  ]
})";

} // namespace

// Runs the whole path from a file on disk to applied settings: write the scene, register the
// component types, store the hero's settings, load, then compare. The order counts, since the
// audio panel applies the settings during the load and needs the hero by then.
TEST(SettingsScene, ThePanelsAndTheHeroInputAreReadFromTheSceneFile) {
    testsupport::TempDir content("settings-scene");
    // The loader is later asked for "Settings" and finds it as Scenes/Settings.json under the
    // resource root.
    content.write("Scenes/Settings.json", kScene);
    engine::Resources::setRoot(content.path());
    // The type names in the scene file are looked up here, so the engine's and the game's own
    // components are all registered before the load.
    engine::ComponentRegistry registry;
    engine::registerAudioComponents(registry);
    engine::registerInputComponents(registry);
    engine::registerUiComponents(registry);
    engine::registerRenderComponents(registry);
    registerCombatComponents(registry);
    registerShellComponents(registry);
    engine::World world;
    auto& prefabs = world.addSystem<engine::PrefabLibrary>(world, registry);
    HeroInformation::player = std::make_shared<PlayerClass>("hero");
    // Chosen to differ from the file and from each other: muted, music 0.25, sound 0.75, joystick
    // 2.5. A value that reached the wrong control would show.
    HeroInformation::player->settings = Settings(true, 0.25f, 0.75f, 2.5f, false);

    auto roots = engine::SceneLoader::loadAdditive(world, prefabs, "Settings");
    // Stops here with the loader's own message; the roots may be read only after a successful
    // load.
    ASSERT_TRUE(roots) << roots.error();

    auto* input = world.find("player")->getComponent<MainInput>();
    ASSERT_NE(input, nullptr);
    // A stored setting has no part in this one, so it shows that the authored field itself was
    // read.
    EXPECT_TRUE(input->crossInput);
    // The stored settings replace the authored turning speed.
    EXPECT_FLOAT_EQ(input->speedRotation, 2.5f);

    // Hidden when the panel was created, so not found by name: the sixth root.
    engine::GameObject* page = roots.value()[5];
    // Guards the index above: if the roots in the file are reordered, the test stops here and does
    // not go on with a wrong object.
    ASSERT_EQ(page->name(), "Settings");
    auto* panel = page->findChild("Audio")->getComponent<ChangeMusicVolume>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(panel->mainInput.get(), input);
    // The file gives the panel only the camera; the panel took the Bloom from the same object.
    EXPECT_EQ(panel->scriptBloom.get(), world.find("Camera")->getComponent<engine::Bloom>());
    EXPECT_EQ(panel->pad.get(), world.find("Pad")->getComponent<engine::TouchPad>());
    // Found from the slider, as its Value child, since the file has no field for the label.
    EXPECT_EQ(panel->textSound.get(), page->findChild("Sound/Value")->getComponent<engine::Text>());
    // The file does not mute this source, so the mute comes from the stored settings.
    EXPECT_TRUE(world.find("Music")->getComponent<engine::AudioSource>()->mute);
    EXPECT_FLOAT_EQ(world.find("GameManager")->getComponent<engine::AudioSource>()->volume, 0.75f);
    EXPECT_FLOAT_EQ(page->findChild("Music")->getComponent<engine::Slider>()->value(), 0.25f);
    // The authored maxValue of 5 leaves room for 2.5.
    EXPECT_FLOAT_EQ(page->findChild("Pad")->getComponent<engine::Slider>()->value(), 2.5f);
    EXPECT_TRUE(page->findChild("Mute")->getComponent<engine::Toggle>()->isOn());

    // The sensitivity panel applies the stored value on its first frame and not during the load,
    // so one step is needed before the pad is checked.
    world.step(0.02f);
    auto* sens = world.find("Controls")->getComponent<ChangeSensJoyctic>();
    ASSERT_NE(sens, nullptr);
    EXPECT_EQ(sens->text.get(), world.find("Controls/Slider/Value")->getComponent<engine::Text>());
    EXPECT_FLOAT_EQ(world.find("Pad")->getComponent<engine::TouchPad>()->verticalSensitivity, 2.5f);
}
