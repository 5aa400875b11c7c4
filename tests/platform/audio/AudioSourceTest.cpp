/*
 * Tests AudioSource components in a stepped World whose AudioSystem has no device, apart from one
 * test on SDL's dummy driver. Most tests build a Scene, set fields on its source, step frames so
 * that the changes reach the running voices, and read one mixed frame with sample(). World steps
 * of 0.02 s also use up the clips, so clip lengths and frame counts are chosen to fall on either
 * side of a clip's end. The last tests cover the system's record of plays and the reading of
 * source fields from JSON values.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"

#include <SDL.h>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// The length is in seconds here. It is cut to whole frames before being doubled for the two
// channels, so the sample count stays even.
AudioClipRef level(float value, float seconds, const char* name) {
    return AudioClip::fromSamples(
        name, std::vector<float>(std::size_t(seconds * kMixSampleRate) * 2, value));
}

// A world with sound and no device, stepped at 50 frames a second.
struct Scene {
    // The order of these members matters: the system and the object are made in world, and the
    // source is added to manager, so each initializer needs the ones before it.
    World world;
    // Without a device nothing pulls sound in the background, so a test decides how far the voices
    // run.
    AudioSystem& audio = world.addSystem<AudioSystem>(AudioSystemOptions{.openDevice = false});
    GameObject& manager = world.createObject("GameManager");
    AudioSource& source = manager.addComponent<AudioSource>();

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(0.02f);
    }
    // Gives the left channel alone, which is enough because level() puts the same value on both.
    float sample() {
        float out[2];
        audio.mix(out, 1);
        return out[0];
    }
};

} // namespace

TEST(AudioSource, OneShotsOverlapEachOtherAndTheMainClip) {
    Scene s;
    s.source.clip = level(0.1f, 1, "music");
    s.source.play();
    s.source.playOneShot(level(0.2f, 1, "menu 3"));
    s.source.playOneShot(level(0.3f, 1, "menu 3 again"), 0.5f);
    EXPECT_EQ(s.source.voiceCount(), 3u);
    EXPECT_FLOAT_EQ(s.sample(), 0.1f + 0.2f + 0.15f);

    // Playing the main clip again restarts it without cutting the one-shots.
    s.source.play();
    // Still three: the new main voice takes the place of the old one, and the one-shots keep
    // theirs.
    EXPECT_EQ(s.source.voiceCount(), 3u);
    EXPECT_FLOAT_EQ(s.sample(), 0.1f + 0.2f + 0.15f);
    EXPECT_TRUE(s.source.isPlaying());
}

TEST(AudioSource, VoicesEndWithTheirClipInFrameTime) {
    Scene s;
    s.source.clip = level(0.5f, 0.1f, "click");
    s.source.play();
    s.source.playOneShot(level(0.5f, 0.3f, "door"));
    s.frames(4); // 0.08 s
    EXPECT_TRUE(s.source.isPlaying());
    s.frames(2); // 0.12 s
    // isPlaying() answers for the main clip alone, while voiceCount() includes one-shots. After
    // 0.12 s the 0.1 s click is over and the 0.3 s door is still heard.
    EXPECT_FALSE(s.source.isPlaying());
    EXPECT_EQ(s.source.voiceCount(), 1u);
    s.frames(10); // 0.32 s
    EXPECT_EQ(s.source.voiceCount(), 0u);
    EXPECT_EQ(s.sample(), 0.0f);
}

TEST(AudioSource, SoundRunsOnRealTimeWhileGameTimeIsStopped) {
    Scene s;
    // A time scale of 0 stops game time, yet six steps of 0.02 s still carry the sound 0.12 s,
    // past the end of the 0.1 s clip.
    s.world.setTimeScale(0);
    s.source.playOneShot(level(0.5f, 0.1f, "menu click"));
    s.frames(6);
    EXPECT_EQ(s.source.voiceCount(), 0u);
}

TEST(AudioSource, LoopSetAfterPlayKeepsTheClipGoing) {
    Scene s;
    s.source.clip = level(0.5f, 0.1f, "teleporter hum");
    s.source.play();
    // The field is changed after play(), so it has to reach a voice that is already running. 20
    // frames are 0.4 s, four times the clip.
    s.source.loop = true;
    s.frames(20);
    EXPECT_TRUE(s.source.isPlaying());
    s.source.loop = false;
    // 0.12 s is longer than the whole clip, so the voice meets its end wherever in the loop it
    // stood.
    s.frames(6);
    EXPECT_FALSE(s.source.isPlaying());
}

TEST(AudioSource, VolumeAndMuteFollowTheSourceEveryFrame) {
    Scene s;
    s.source.playOneShot(level(0.8f, 1, "effect"));
    // Set after the one-shot began and still applied to it: 0.8 * 0.5 = 0.4.
    s.source.volume = 0.5f;
    s.frames(1);
    EXPECT_FLOAT_EQ(s.sample(), 0.4f);

    s.source.mute = true;
    s.frames(1);
    EXPECT_EQ(s.sample(), 0.0f);
    EXPECT_EQ(s.source.voiceCount(), 1u) << "a muted clip still runs";

    s.source.mute = false;
    s.audio.setMasterVolume(0.5f);
    auto& listener = s.world.createObject("Camera").addComponent<AudioListener>();
    // Source, master and listener volume multiply: 0.8 * 0.5 * 0.5 * 0.5 = 0.1.
    listener.volume = 0.5f;
    s.frames(1);
    EXPECT_FLOAT_EQ(s.sample(), 0.1f);
}

TEST(AudioSource, PauseStopAndDisable) {
    Scene s;
    s.source.clip = level(0.5f, 0.1f, "music");
    s.source.play();
    s.source.playOneShot(level(0.5f, 1, "effect"));
    s.source.pause();
    EXPECT_FALSE(s.source.isPlaying());
    // 0.4 s is four times the length of the music, so a voice that moved on while paused would be
    // gone by the count below.
    s.frames(20);
    EXPECT_EQ(s.source.voiceCount(), 2u) << "paused voices hold their place";
    EXPECT_EQ(s.sample(), 0.0f);
    s.source.resume();
    EXPECT_TRUE(s.source.isPlaying());

    s.source.stop();
    EXPECT_EQ(s.source.voiceCount(), 0u);

    s.source.play();
    s.source.playOneShot(level(0.5f, 1, "effect"));
    s.source.setEnabled(false);
    // Checked without a step in between: disabling the source drops its voices at once, one-shots
    // included.
    EXPECT_EQ(s.audio.voiceCount(), 0u);
    s.source.play();
    s.source.playOneShot(level(0.5f, 1, "ignored"));
    EXPECT_EQ(s.audio.voiceCount(), 0u) << "a disabled source plays nothing";

    s.source.setEnabled(true);
    // Gives the source a voice again, so that the zero below shows that destroying the object
    // ended it.
    s.source.play();
    s.world.destroy(s.manager);
    s.frames(1);
    EXPECT_EQ(s.audio.voiceCount(), 0u);
}

// play() after pause() restarts the main clip and lets the held one-shots go on; they used to
// stay held, silent and never ending.
TEST(AudioSource, PlayAfterPauseLetsTheHeldOneShotsGoOn) {
    Scene s;
    s.source.clip = level(0.5f, 1, "music");
    s.source.play();
    s.source.playOneShot(level(0.25f, 0.1f, "effect"));
    s.source.pause();
    // The pause lasts 0.1 s, as long as the effect itself; had it run on while held, it would be
    // missing from the sample below.
    s.frames(5);
    s.source.play();
    EXPECT_TRUE(s.source.isPlaying());
    EXPECT_EQ(s.sample(), 0.75f) << "the main clip and the one-shot both sound";
    // 0.2 s is enough to end the 0.1 s effect but not the 1 s music, so the voice left is the main
    // one.
    s.frames(10);
    EXPECT_EQ(s.source.voiceCount(), 1u) << "the one-shot ran out";
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabled) {
    Scene s;
    GameObject& torch = s.world.createObject("Torch");
    // Switched off before the component is added, so that the clip can be set before the source is
    // first enabled. playOnAwake is left at its default, which the test relies on.
    torch.setActive(false);
    auto& crackle = torch.addComponent<AudioSource>();
    crackle.clip = level(0.5f, 1, "crackle");
    EXPECT_FALSE(crackle.isPlaying());
    torch.setActive(true);
    EXPECT_TRUE(crackle.isPlaying());
}

TEST(AudioSystem, RecordsEveryPlayWithSourceVolumeAndTime) {
    Scene s;
    // Five steps of 0.02 s give the time 0.1 and the frame number 5 expected of the record below.
    s.frames(5);
    s.source.volume = 0.5f;
    s.source.clip = level(0.5f, 0.1f, "Sounds/ambient");
    s.source.play();
    // Set between the plays: a record holds the state at the moment of its play, so the first
    // entry stays unmuted.
    s.source.mute = true;
    s.source.playOneShot(level(0.5f, 0.1f, "Sounds/ui_equip"), 0.5f);
    s.source.playOneShot(level(0.5f, 0.1f, "Sounds/ui_equip"));

    const auto& played = s.audio.played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "Sounds/ambient");
    EXPECT_FALSE(played[0].oneShot);
    EXPECT_FALSE(played[0].muted);
    EXPECT_EQ(played[1].clip, "Sounds/ui_equip");
    EXPECT_TRUE(played[1].oneShot);
    EXPECT_TRUE(played[1].muted);
    // The recorded volume is source volume times one-shot scale, 0.5 * 0.5 = 0.25. Muting is noted
    // on its own and does not turn it to 0.
    EXPECT_FLOAT_EQ(played[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(played[2].volume, 0.5f);
    EXPECT_EQ(played[1].source.get(), &s.manager);
    EXPECT_EQ(played[1].sourceName, "GameManager");
    EXPECT_NEAR(played[1].time, 0.1, 1e-6);
    EXPECT_EQ(played[1].frame, 5);
    EXPECT_EQ(s.audio.playedCount("Sounds/ui_equip"), 2u);
    EXPECT_EQ(s.audio.playedCount("Sounds/nothing"), 0u);
    s.audio.clearPlayed();
    EXPECT_TRUE(s.audio.played().empty());
}

TEST(AudioSystem, RecordKeepsTheMostRecentPlays) {
    World world;
    auto& audio =
        world.addSystem<AudioSystem>(AudioSystemOptions{.openDevice = false, .historyLimit = 3});
    auto& source = world.createObject("s").addComponent<AudioSource>();
    // The record has room for three, so the fourth play pushes out the oldest, a, and leaves b, c
    // and d.
    for (const char* name : {"a", "b", "c", "d"})
        source.playOneShot(level(0.1f, 0.01f, name));
    ASSERT_EQ(audio.played().size(), 3u);
    EXPECT_EQ(audio.played().front().clip, "b");
    EXPECT_EQ(audio.played().back().clip, "d");
}

TEST(AudioSystem, DummyDeviceConsumesVoicesOnItsOwnThread) {
    // SDL_getenv gives null for an unset variable and SDL_strcmp must not be handed null, hence
    // the test before the compare. A nonzero result means another driver, and the test is skipped.
    if (SDL_strcmp(SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "", "dummy"))
        GTEST_SKIP() << "only with SDL_AUDIODRIVER=dummy";
    World world;
    auto& audio = world.addSystem<AudioSystem>();
    if (!audio.hasDevice()) GTEST_SKIP() << "no dummy audio driver in this SDL";
    EXPECT_EQ(audio.driverName(), "dummy");
    auto& source = world.createObject("s").addComponent<AudioSource>();
    source.clip = level(0.5f, 0.05f, "blip");
    // No world step follows, so the device has to use up the clip. The wait is at most 500 times
    // 10 ms, about 5 s, so a device that never pulls sound fails the check instead of hanging the
    // run.
    source.play();
    // The callback runs in real time; a 50 ms clip is long gone after a few seconds.
    for (int i = 0; i < 500 && source.isPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.playedCount("blip"), 1u);
}

namespace {
// The least a field reader can be given: no object is ever found and deferred work is dropped. It
// suits fields that need neither, such as the clip and volume read below.
struct NoObjects : BindContext {
    std::string where() const override { return "test scene"; }
    void later(std::function<bool(std::string&)>) override {}
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
};
} // namespace

TEST(AudioComponents, SourceFieldsReadFromASceneFile) {
    // Must come before the clip field is read, since the name Sounds/door_open is looked up under
    // this root.
    Resources::setRoot(DUNGEON_CONTENT_DIR);
    ComponentRegistry registry;
    registerAudioComponents(registry);
    ASSERT_TRUE(registry.contains("AudioListener"));
    const ComponentType* type = registry.find("AudioSource");
    ASSERT_TRUE(type);
    for (const char* field : {"clip", "loop", "volume", "mute", "playOnAwake", "pitch"}) {
        ASSERT_TRUE(type->field(field)) << field;
        EXPECT_FALSE(type->field(field)->doc.empty()) << field;
    }

    World world;
    auto& source = world.createObject("s").addComponent<AudioSource>();
    NoObjects ctx;
    std::string error;
    EXPECT_TRUE(type->field("clip")->read(source, Json("Sounds/door_open"), ctx, error)) << error;
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(source.clip->name(), "Sounds/door_open");
    EXPECT_TRUE(type->field("volume")->read(source, Json(0.25), ctx, error));
    EXPECT_FLOAT_EQ(source.volume, 0.25f);
    // A JSON null is a valid value that clears the clip, unlike a name that is not found or a
    // number, which make read() return false.
    EXPECT_TRUE(type->field("clip")->read(source, Json(nullptr), ctx, error));
    EXPECT_FALSE(source.clip);

    EXPECT_FALSE(type->field("clip")->read(source, Json("Sounds/missing"), ctx, error));
    EXPECT_NE(error.find("Sounds/missing"), std::string::npos) << error;
    EXPECT_FALSE(type->field("clip")->read(source, Json(3), ctx, error));
}
