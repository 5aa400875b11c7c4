/*
 * Drives an AudioMixer directly: each test starts voices on clips built in memory, pulls frames
 * with mix() and compares single samples. Output is interleaved stereo, so frame i is at out[2 *
 * i] on the left and out[2 * i + 1] on the right. Voices move on as frames are mixed, so the sizes
 * and order of the mix calls decide where a voice stands when a check runs.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// A clip holding one value on both channels for `frames` frames.
AudioClipRef level(float value, std::size_t frames, const char* name = "level") {
    return AudioClip::fromSamples(name, std::vector<float>(frames * 2, value));
}

// A clip whose frame i holds i / 100 on the left and -i / 100 on the right.
AudioClipRef ramp(std::size_t frames) {
    // The value tells which clip frame was read, and the opposite sign on the right shows up
    // swapped channels.
    std::vector<float> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        s[2 * i] = float(i) / 100;
        s[2 * i + 1] = -float(i) / 100;
    }
    return AudioClip::fromSamples("ramp", std::move(s));
}

std::vector<float> mixFrames(AudioMixer& m, int frames) {
    // 99 is a value no test expects, so a frame that mix() left unwritten fails instead of passing
    // for silence.
    std::vector<float> out(std::size_t(frames) * 2, 99.0f);
    m.mix(out.data(), frames);
    return out;
}

} // namespace

TEST(AudioMixer, OverlappingVoicesAreSummedUntilEachEnds) {
    AudioMixer m;
    VoiceId a = m.start({.clip = level(0.25f, 100)});
    VoiceId b = m.start({.clip = level(0.5f, 40)});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);

    auto out = mixFrames(m, 60);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 39 + 1], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 40], 0.25f); // the short one has ended
    EXPECT_TRUE(m.exists(a));
    EXPECT_FALSE(m.exists(b));

    // This mix begins at frame 60 of the long clip, so its last 40 frames fill out frames 0 to 39
    // and silence follows.
    out = mixFrames(m, 60);
    EXPECT_FLOAT_EQ(out[2 * 39], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 40], 0.0f);
    EXPECT_FALSE(m.exists(a));
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(AudioMixer, LoopingVoiceWrapsAndPlaysOn) {
    AudioMixer m;
    VoiceId v = m.start({.clip = ramp(10), .loop = true});
    // 25 frames of a 10-frame clip wrap twice and leave the voice at clip frame 5, so the 10
    // frames mixed after the loop is turned off run past the end.
    auto out = mixFrames(m, 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], float(i % 10) / 100) << "frame " << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], -float(i % 10) / 100) << "frame " << i;
    }
    m.setLoop(v, false);
    mixFrames(m, 10);
    EXPECT_FALSE(m.exists(v)) << "a voice whose loop is turned off ends at the clip's end";
}

TEST(AudioMixer, GainsAndClamping) {
    struct Case {
        const char* what;
        float sample, volume, scale, master;
        bool muted;
        float expected;
    };
    // The result is sample * volume * scale * master, with volume held to 0..1 and the sum to
    // -1..1. The scale may pass 1: 0.8 * 2 = 1.6 comes out as 1.0, where a scale held to 1 would
    // give 0.8.
    const Case cases[] = {
        {"as recorded", 0.4f, 1, 1, 1, false, 0.4f},
        {"source volume", 0.4f, 0.5f, 1, 1, false, 0.2f},
        {"one-shot scale", 0.4f, 0.5f, 0.5f, 1, false, 0.1f},
        {"master volume", 0.4f, 1, 1, 0.25f, false, 0.1f},
        {"muted", 0.4f, 1, 1, 1, true, 0.0f},
        {"volume above 1 is 1", 0.4f, 3, 1, 1, false, 0.4f},
        {"negative volume is silence", 0.4f, -1, 1, 1, false, 0.0f},
        {"loud scale clamps the output", 0.8f, 1, 2, 1, false, 1.0f},
        {"negative samples clamp too", -0.8f, 1, 2, 1, false, -1.0f},
    };
    for (const Case& c : cases) {
        AudioMixer m;
        m.setMasterVolume(c.master);
        m.start({.clip = level(c.sample, 8),
                 .volume = c.volume,
                 .volumeScale = c.scale,
                 .muted = c.muted});
        auto out = mixFrames(m, 4);
        EXPECT_FLOAT_EQ(out[0], c.expected) << c.what;
        // Index 7 is the right sample of the fourth and last frame mixed.
        EXPECT_FLOAT_EQ(out[7], c.expected) << c.what;
    }
}

TEST(AudioMixer, GroupSettingsReachEveryVoiceOfTheSource) {
    AudioMixer m;
    m.start({.clip = level(0.2f, 100), .group = 7});
    m.start({.clip = level(0.3f, 100), .group = 7, .volumeScale = 0.5f});
    m.start({.clip = level(0.1f, 100), .group = 8});
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.2f + 0.15f + 0.1f);

    // The new volume replaces that of the voices, but each keeps its own volumeScale: 0.2 * 0.5 =
    // 0.1 and 0.3 * 0.5 * 0.5 = 0.075. Group 8 stays at 0.1.
    m.setGroupParameters(7, 0.5f, false, 1);
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.1f + 0.075f + 0.1f);

    m.setGroupParameters(7, 0.5f, true, 1);
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.1f);

    // Paused voices are silent and do not move on; the others do.
    m.setGroupParameters(7, 1, false, 1);
    m.setGroupPaused(7, true);
    // 200 frames are twice the clip length: the voice of group 8 ends, while those of group 7 keep
    // their place.
    mixFrames(m, 200);
    EXPECT_EQ(m.groupVoiceCount(7), 2u);
    EXPECT_EQ(m.groupVoiceCount(8), 0u);
    m.setGroupPaused(7, false);
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.35f);

    m.stopGroup(7);
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(AudioMixer, PitchChangesSpeedAndInterpolates) {
    AudioMixer m;
    VoiceId fast = m.start({.clip = ramp(100), .pitch = 2});
    auto out = mixFrames(m, 50);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.20f); // frame 20 of the clip
    EXPECT_FALSE(m.exists(fast)) << "twice the speed, half the time";

    // At half speed output frame 3 reads clip position 1.5, between 0.01 and 0.02, hence 0.015.
    m.start({.clip = ramp(100), .pitch = 0.5f});
    out = mixFrames(m, 4);
    EXPECT_FLOAT_EQ(out[2 * 1], 0.005f); // halfway between frames 0 and 1
    EXPECT_FLOAT_EQ(out[2 * 3], 0.015f);
}

TEST(AudioMixer, AdvancingWithoutOutputKeepsTime) {
    AudioMixer m;
    VoiceId v = m.start({.clip = level(0.5f, 480)});
    VoiceId silent = m.start({.clip = level(0.5f, 480), .muted = true});
    // With no buffer the voices still advance, muted or not. 240 of 480 frames is half the clip,
    // and position() answers in seconds.
    m.mix(nullptr, 240);
    EXPECT_NEAR(m.position(v), 240.0 / kMixSampleRate, 1e-9);
    EXPECT_NEAR(m.position(silent), 240.0 / kMixSampleRate, 1e-9);
    m.mix(nullptr, 240);
    EXPECT_FALSE(m.exists(v));
    EXPECT_FALSE(m.exists(silent));
    // An id whose voice has ended gives -1, which cannot be mistaken for a position at the start.
    EXPECT_EQ(m.position(v), -1.0);
}

TEST(AudioMixer, EmptyOrMissingClipStartsNothing) {
    AudioMixer m;
    EXPECT_EQ(m.start({.clip = nullptr}), 0u);
    EXPECT_EQ(m.start({.clip = AudioClip::fromSamples("empty", {})}), 0u);
    EXPECT_EQ(m.voiceCount(), 0u);
    auto out = mixFrames(m, 3);
    for (float s : out)
        EXPECT_EQ(s, 0.0f);
}
