/*
 * Builds the audio and the controls page by hand, moves their sliders and toggles, and checks what
 * reaches the sound sources, the hero, the pad, the bloom and the stored settings. A test may
 * first change the stored settings, then calls create(), which applies them through the audio
 * panel at once and through the sensitivity panel on its first shown frame. After that, changes on
 * the controls take effect in a frame run while GameController::pause is true. Both panels share
 * one stored value, joystick, so the tests that check it after a change show one page at a time.
 */
#include "combat/MainInput.h"
#include "hero/HeroInformation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/TouchPad.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/AudioManager.h"
#include "shell/ChangeMusicVolume.h"
#include "shell/ChangeSensJoyctic.h"
#include "shell/GameController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The menu's two settings pages, audio and controls, each with its panel; the hero, the camera with
// its bloom, and the two sound sources: music on its own object, effects on "GameManager" beside
// the sound banks.
class SettingsPanels : public ::testing::Test {
protected:
    // Declared first because the members below are built from it in order of declaration. The
    // slider() calls also need page and controls, so those stand above the sliders.
    engine::World world;
    // Opens no sound device; what would be heard is read from played().
    engine::AudioSystem& audio =
        world.addSystem<engine::AudioSystem>(engine::AudioSystemOptions{.openDevice = false});
    engine::AudioSource& music = world.createObject("Music").addComponent<engine::AudioSource>();
    engine::GameObject& manager = world.createObject("GameManager");
    engine::AudioSource& effects = manager.addComponent<engine::AudioSource>();
    AudioManager& banks = manager.addComponent<AudioManager>();
    MainInput& input = world.createObject("player").addComponent<MainInput>();
    engine::GameObject& camera = world.createObject("Camera");
    engine::Bloom& bloomEffect = camera.addComponent<engine::Bloom>();
    engine::TouchPad& pad = world.createObject("Pad").addComponent<engine::TouchPad>();
    engine::GameObject& page = world.createObject("Settings");
    engine::GameObject& audioPanel = world.createObject("Audio", &page);
    // Both panels store the pad's value, so the menu never shows their pages together.
    engine::GameObject& controls = world.createObject("Controls");
    engine::Slider& sliderMusic = slider("Music", 1);
    engine::Slider& sliderSound = slider("Sound", 1);
    engine::Slider& sliderPad = slider("Pad", 5);
    engine::Slider& sliderSens = slider("Sensitivity", 5, &controls);
    engine::Toggle& mute = world.createObject("Mute", &page).addComponent<engine::Toggle>();
    engine::Toggle& bloom = world.createObject("Bloom", &page).addComponent<engine::Toggle>();
    // Null until create() runs, so that a test can set the stored values and slider ranges first.
    ChangeMusicVolume* volume = nullptr;
    ChangeSensJoyctic* sens = nullptr;

    void SetUp() override {
        // A new hero for each test, so settings stored by one do not reach the next.
        HeroInformation::player = std::make_shared<PlayerClass>("hero");
        camera.addComponent<engine::Camera>();
        // One clip is enough for MenuAudio(0), which the mute test plays.
        banks.menuAudio = {engine::AudioClip::fromSamples("click", std::vector<float>(200, 0))};
    }

    engine::Slider& slider(const std::string& name, float max, engine::GameObject* on = nullptr) {
        engine::GameObject& o = world.createObject(name, on ? on : &page);
        // The label is the fourth child, the place where the panels look for it, so three plain
        // parts come before it.
        for (int i = 0; i < 4; ++i)
            world.createObject(name + " part " + std::to_string(i), &o);
        o.child(3)->addComponent<engine::Text>();
        auto& s = o.addComponent<engine::Slider>();
        s.maxValue = max;
        return s;
    }
    static std::string label(const engine::Slider& s) {
        return s.gameObject().child(3)->getComponent<engine::Text>()->text;
    }
    // Returns the live settings by reference. A test that wants to compare later has to take a
    // copy first.
    Settings& stored() { return HeroInformation::player->settings; }

    // The panels as the game scene's load creates them, fields first.
    void create() {
        // Holds back the start of the new components until endBatch(). Without the batch the
        // panels would start with their fields still null.
        world.beginBatch();
        volume = &audioPanel.addComponent<ChangeMusicVolume>();
        volume->audioSourceMusic = &music;
        volume->audioSourceSound = &effects;
        volume->sliderMusic = &sliderMusic;
        volume->sliderSound = &sliderSound;
        volume->sliderPad = &sliderPad;
        volume->toggleMute = &mute;
        volume->bloom = &bloom;
        volume->mainInput = &input;
        volume->camerA = camera.getComponent<engine::Camera>();
        sens = &controls.addComponent<ChangeSensJoyctic>();
        sens->pad = &pad;
        sens->slider = &sliderSens;
        // Hidden before the batch ends, so the sensitivity panel's first frame waits until a test
        // shows the page.
        controls.setActive(false);
        world.endBatch();
    }
    // The menu opens a settings page and pauses the game.
    void openMenu(engine::GameObject& shown) {
        shown.setActive(true);
        // No GameController exists here, so the flag that the panels read is set by hand.
        GameController::pause = true;
    }
    void openMenu() { openMenu(page); }
    void frame() { world.step(0.02f); }
};

} // namespace

TEST_F(SettingsPanels, TheStoredSettingsApplyWhenTheSceneLoads) {
    stored() = Settings(true, 0.3f, 0.7f, 2.5f, false);
    create();
    // No frame has run yet: the audio panel applied all this while it was being created.
    EXPECT_TRUE(music.mute);
    EXPECT_TRUE(effects.mute);
    EXPECT_FLOAT_EQ(music.volume, 0.3f);
    EXPECT_FLOAT_EQ(effects.volume, 0.7f);
    EXPECT_FLOAT_EQ(sliderMusic.value(), 0.3f);
    EXPECT_FLOAT_EQ(sliderSound.value(), 0.7f);
    EXPECT_TRUE(mute.isOn());
    EXPECT_FLOAT_EQ(input.speedRotation, 2.5f);
    EXPECT_FLOAT_EQ(sliderPad.value(), 2.5f);
    // Neither the fixture nor the test moves the panel or hides the page; both are the panel's own
    // work.
    EXPECT_EQ(audioPanel.transform().localPosition(), (engine::Vec3{0, -20, 0}));
    EXPECT_FALSE(page.activeSelf());
    EXPECT_EQ(volume->scriptBloom.get(), &bloomEffect);
    EXPECT_EQ(volume->textPad.get(), sliderPad.gameObject().child(3)->getComponent<engine::Text>());

    // The sensitivity panel applies its value on its first frame, once its page is shown.
    controls.setActive(true);
    // The pause flag is not set by this test: the first frame applies the stored value without it.
    frame();
    EXPECT_FLOAT_EQ(sliderSens.value(), 2.5f);
    EXPECT_FLOAT_EQ(pad.horizontalSensitivity, 2.5f);
    EXPECT_FLOAT_EQ(pad.verticalSensitivity, 2.5f);
}

TEST_F(SettingsPanels, VolumeLabelsRoundHalvesToEvenWhileTheExactVolumeIsStored) {
    struct Case {
        float value;
        const char* shown;
    };
    // The label shows whole tenths as percent. 0.25 gives 2.5, which rounds to the even 2 and
    // shows 20; 0.75 gives 7.5, rounds to 8 and shows 80; 0.44 gives 4.4 and shows 40.
    const Case cases[] = {{0.25f, "20"}, {0.75f, "80"}, {0.44f, "40"}, {0, "0"}, {1, "100"}};
    create();
    openMenu();
    for (const Case& c : cases) {
        sliderMusic.setValue(c.value);
        sliderSound.setValue(c.value);
        frame();
        EXPECT_EQ(label(sliderMusic), c.shown) << c.value;
        EXPECT_EQ(label(sliderSound), c.shown) << c.value;
        // The rounding ends at the label: for 0.25 the label says 20, while the store and the
        // source hold 0.25.
        EXPECT_FLOAT_EQ(stored().music, c.value);
        EXPECT_FLOAT_EQ(stored().sound, c.value);
        EXPECT_FLOAT_EQ(music.volume, c.value);
        EXPECT_FLOAT_EQ(effects.volume, c.value);
    }
}

TEST_F(SettingsPanels, ThePadTurnsTheHeroInWholeStepsWhileItsOwnValueIsStored) {
    struct Case {
        float value;
        const char* shown;
        float speed;
    };
    // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 0.5 becomes 0, while 1.4
    // is simply nearer to 1.
    const Case cases[] = {{2.5f, "2", 2}, {3.5f, "4", 4}, {1.4f, "1", 1}, {0.5f, "0", 0}};
    create();
    openMenu();
    for (const Case& c : cases) {
        sliderPad.setValue(c.value);
        frame();
        EXPECT_EQ(label(sliderPad), c.shown) << c.value;
        EXPECT_FLOAT_EQ(input.speedRotation, c.speed) << c.value;
        // The slider's exact value is stored, 2.5 and not 2, so reopening the menu does not move
        // the handle to a whole step.
        EXPECT_FLOAT_EQ(stored().joystick, c.value);
    }
}

TEST_F(SettingsPanels, TheSensitivityLabelShowsOneDecimalAndBothPadAxesFollow) {
    struct Case {
        float value;
        const char* shown;
    };
    // Rounded in tenths, halves to even: 1.25 is 12.5 tenths and shows 1.2, 1.75 is 17.5 and shows
    // 1.8. A whole value has no decimal, so 2 shows "2".
    const Case cases[] = {{1.25f, "1.2"}, {1.75f, "1.8"}, {2, "2"}, {0.5f, "0.5"}};
    create();
    // The audio page stays hidden; its pad slider would otherwise store its own value over this
    // one.
    openMenu(controls);
    frame(); // its first frame puts the stored value on the slider
    for (const Case& c : cases) {
        sliderSens.setValue(c.value);
        frame();
        EXPECT_EQ(label(sliderSens), c.shown) << c.value;
        EXPECT_FLOAT_EQ(pad.horizontalSensitivity, c.value);
        EXPECT_FLOAT_EQ(pad.verticalSensitivity, c.value);
        EXPECT_FLOAT_EQ(stored().joystick, c.value);
    }
}

TEST_F(SettingsPanels, MuteSilencesBothSourcesAndUnmuteBringsBothBack) {
    create();
    openMenu();
    mute.setIsOn(true);
    frame();
    EXPECT_TRUE(music.mute);
    EXPECT_TRUE(effects.mute);
    EXPECT_TRUE(stored().mute);
    // The sound is still played and recorded, but marked as muted, so the check covers a new sound
    // and not just the source's flag.
    banks.MenuAudio(0);
    EXPECT_TRUE(audio.played().back().muted);

    mute.setIsOn(false);
    frame();
    EXPECT_FALSE(music.mute);
    EXPECT_FALSE(effects.mute);
    EXPECT_FALSE(stored().mute);
    banks.MenuAudio(0);
    EXPECT_FALSE(audio.played().back().muted);
}

TEST_F(SettingsPanels, TheBloomToggleSwitchesTheCamerasEffectAndIsNotStored) {
    create();
    openMenu();
    // A copy, compared as a whole at the end: bloom must change no stored field, and the frames in
    // between must write back the same values.
    const Settings before = stored();
    bloom.setIsOn(false);
    frame();
    EXPECT_FALSE(bloomEffect.enabled());
    bloom.setIsOn(true);
    frame();
    EXPECT_TRUE(bloomEffect.enabled());
    EXPECT_EQ(stored(), before);
}

TEST_F(SettingsPanels, NothingIsAppliedWhileTheGameIsNotPaused) {
    create();
    page.setActive(true);
    controls.setActive(true);
    frame(); // the sensitivity panel's first frame applies the stored value
    // Taken after the sensitivity panel's first frame, so what that frame does is not counted as a
    // change.
    const Settings before = stored();
    const std::string padLabel = label(sliderPad);
    // Each control gets a value other than its current one, so one that took effect without the
    // pause would show.
    sliderMusic.setValue(0.9f);
    sliderSound.setValue(0.1f);
    sliderPad.setValue(4);
    sliderSens.setValue(3);
    mute.setIsOn(true);
    bloom.setIsOn(false);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(stored(), before);
    // The defaults of a new hero: volumes of 0.5, and 1 for the turning speed and the pad.
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    EXPECT_FLOAT_EQ(effects.volume, 0.5f);
    EXPECT_FALSE(music.mute);
    EXPECT_FALSE(effects.mute);
    EXPECT_FLOAT_EQ(input.speedRotation, 1);
    EXPECT_FLOAT_EQ(pad.horizontalSensitivity, 1);
    EXPECT_EQ(label(sliderPad), padLabel);
    EXPECT_TRUE(bloomEffect.enabled());

    // Paused, the same controls take effect.
    GameController::pause = true;
    // The controls kept their new positions, so one paused frame applies them all. Both panels are
    // shown and both store joystick, which is why its stored value is not checked here.
    frame();
    EXPECT_FLOAT_EQ(stored().music, 0.9f);
    EXPECT_TRUE(effects.mute);
    EXPECT_FLOAT_EQ(input.speedRotation, 4);
    EXPECT_FLOAT_EQ(pad.horizontalSensitivity, 3);
    EXPECT_FALSE(bloomEffect.enabled());
}

TEST_F(SettingsPanels, AStoredValueBelowTheSlidersRangeIsAppliedAsTheSliderHoldsIt) {
    // A turning speed of 0 would leave the hero facing one way, a pad sensitivity of 0 the camera
    // still: the sliders start above 0, and a value stored below that comes up to their lowest.
    sliderPad.minValue = 1;
    // Set before create(), because the panels read the stored value through the slider and the
    // range must be in place by then.
    sliderSens.minValue = 0.1f;
    stored().joystick = 0;
    create();
    // The slider raises the stored 0 to its minimum of 1, and the hero gets the slider's value,
    // not the stored one.
    EXPECT_FLOAT_EQ(input.speedRotation, 1);
    EXPECT_FLOAT_EQ(sliderPad.value(), 1);
    controls.setActive(true);
    frame();
    // 0.1 and not 1: the audio panel did not store its raised value, so this slider started from
    // the stored 0 and applied its own minimum.
    EXPECT_FLOAT_EQ(sliderSens.value(), 0.1f);
    EXPECT_FLOAT_EQ(pad.horizontalSensitivity, 0.1f);
    EXPECT_FLOAT_EQ(pad.verticalSensitivity, 0.1f);
}
