#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioFormat.h"
#include "platform/resources/Resources.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

// A 16-bit PCM WAV file of the given samples.
std::vector<unsigned char> wav16(const std::vector<std::int16_t>& samples, int rate, int channels) {
    std::vector<unsigned char> b;
    const auto data = std::uint32_t(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, std::uint16_t(channels));
    put32(b, std::uint32_t(rate));
    put32(b, std::uint32_t(rate * channels * 2));
    put16(b, std::uint16_t(channels * 2));
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, data);
    for (std::int16_t s : samples)
        put16(b, std::uint16_t(s));
    return b;
}

} // namespace

TEST(AudioClip, WavIsConvertedToTheMixFormat) {
    struct Case {
        int rate, channels;
    };
    for (Case c : {Case{kMixSampleRate, 1}, Case{24000, 1}, Case{44100, 2}}) {
        // Half a second of a steady level, left and right apart in the stereo file.
        const int frames = c.rate / 2;
        std::vector<std::int16_t> s;
        for (int i = 0; i < frames; ++i) {
            s.push_back(16384);
            if (c.channels == 2) s.push_back(-8192);
        }
        std::string error;
        AudioClipRef clip = AudioClip::fromWav("steady", wav16(s, c.rate, c.channels), &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "steady");
        EXPECT_EQ(clip->sampleRate(), kMixSampleRate);
        EXPECT_NEAR(clip->length(), 0.5f, 0.01f) << c.rate;
        const float right = c.channels == 2 ? -0.25f : 0.5f;
        // Away from the edges, where resampling filters ring, the level is kept.
        const std::size_t mid = clip->frames() / 2;
        EXPECT_NEAR(clip->samples()[2 * mid], 0.5f, 0.01f) << c.rate;
        EXPECT_NEAR(clip->samples()[2 * mid + 1], right, 0.01f) << c.rate;
    }
}

TEST(AudioClip, BrokenWavIsRefusedWithAReason) {
    std::string error;
    const std::vector<unsigned char> garbage = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'n', 'o', 'p', 'e'};
    EXPECT_FALSE(AudioClip::fromWav("bad", garbage, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(AudioClip::fromWav("empty", {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioClip, ContentClipsLoadOnceAndMissingOnesNameThePath) {
    Resources::setRoot(DUNGEON_CONTENT_DIR);
    AudioClip::clearCache();
    AudioClipRef click = AudioClip::load("Sounds/ui_click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "Sounds/ui_click");
    EXPECT_GT(click->frames(), 0u);
    EXPECT_EQ(AudioClip::load("Sounds/ui_click"), click) << "a loaded clip is shared";

    std::string error;
    EXPECT_FALSE(AudioClip::load("Sounds/no_such_sound", &error));
    EXPECT_NE(error.find("Sounds/no_such_sound"), std::string::npos) << error;
}
