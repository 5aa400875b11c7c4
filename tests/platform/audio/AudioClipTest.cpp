/*
 * Checks how WAV data becomes an AudioClip. Helpers build WAV files in memory from a WavLayout,
 * whose fields can declare lengths that the bytes do not back up, and AudioClip::fromWav either
 * converts the result to the mix format or refuses it with a reason. Other tests go through
 * AudioClip::load, which finds clips by path under the content root and shares loaded ones. That
 * root and the clip cache are common to the whole process, so a test that changes the root has to
 * put it back.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioFormat.h"
#include "platform/resources/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace engine;

namespace {

// WAV numbers are stored with the low byte first, so 0x01020304 is written as 04 03 02 01.
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

// A PCM WAV file whose header can lie: each field defaults to what the samples need.
struct WavLayout {
    std::vector<unsigned char> samples; // raw sample bytes
    std::uint32_t rate = 48000;
    std::uint16_t channels = 1;
    std::uint16_t bits = 16;
    // Left empty, a declared length is the true one. Being optional, it can also declare 0 on
    // purpose.
    std::optional<std::uint32_t> fmtLength;  // declared length of the fmt chunk
    std::optional<std::uint32_t> dataLength; // declared length of the data chunk
    // A chunk before the data ("LIST" etc.) and the length its header declares.
    std::string extraId;
    // Only the chunk's header is written, never a body, so any length above 0 claims bytes that do
    // not belong to it.
    std::uint32_t extraLength = 0;
};

std::vector<unsigned char> wavFile(const WavLayout& w) {
    std::vector<unsigned char> b;
    const auto data = std::uint32_t(w.samples.size());
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. With those 8 the plain header is 44 bytes.
    put32(b, 36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fmt body below is 16 bytes whatever length is declared here.
    put32(b, w.fmtLength.value_or(16));
    // Format tag 1 is uncompressed PCM.
    put16(b, 1);
    put16(b, w.channels);
    put32(b, w.rate);
    // Bytes per second, such as 44100 * 2 * 2 = 176400 for 16-bit stereo. The product is unsigned,
    // so the huge rate in one test wraps around harmlessly.
    put32(b, w.rate * w.channels * (w.bits / 8));
    put16(b, std::uint16_t(w.channels * (w.bits / 8)));
    put16(b, w.bits);
    if (!w.extraId.empty()) {
        b.insert(b.end(), w.extraId.begin(), w.extraId.end());
        put32(b, w.extraLength);
    }
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, w.dataLength.value_or(data));
    b.insert(b.end(), w.samples.begin(), w.samples.end());
    return b;
}

// A 16-bit PCM WAV file of the given samples.
std::vector<unsigned char> wav16(const std::vector<std::int16_t>& samples, int rate, int channels) {
    WavLayout w;
    // The cast to unsigned keeps the bit pattern: -8192 becomes 0xE000 and is written as 00 E0.
    // Stereo samples must already be interleaved, left first.
    for (std::int16_t s : samples)
        put16(w.samples, std::uint16_t(s));
    w.rate = std::uint32_t(rate);
    w.channels = std::uint16_t(channels);
    return wavFile(w);
}

} // namespace

TEST(AudioClip, WavIsConvertedToTheMixFormat) {
    struct Case {
        int rate, channels;
    };
    // The first case already has the mix rate, so its samples need no change of rate; the last one
    // adds a second channel.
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
        // 16-bit samples are scaled by 32768, so 16384 becomes 0.5 and -8192 becomes -0.25. A mono
        // file must sound the same on both sides.
        const float right = c.channels == 2 ? -0.25f : 0.5f;
        // Away from the edges, where resampling filters ring, the level is kept.
        const std::size_t mid = clip->frames() / 2;
        // The clip's samples are interleaved stereo and frames() counts pairs, so frame mid has
        // its left sample at 2 * mid and its right one just after.
        EXPECT_NEAR(clip->samples()[2 * mid], 0.5f, 0.01f) << c.rate;
        EXPECT_NEAR(clip->samples()[2 * mid + 1], right, 0.01f) << c.rate;
    }
}

TEST(AudioClip, BrokenWavIsRefusedWithAReason) {
    std::string error;
    // Starts like a real file, but has "nope" where "WAVE" belongs.
    const std::vector<unsigned char> garbage = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'n', 'o', 'p', 'e'};
    EXPECT_FALSE(AudioClip::fromWav("bad", garbage, &error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the reason from the first file cannot pass for one from the empty file.
    error.clear();
    EXPECT_FALSE(AudioClip::fromWav("empty", {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioClip, ContentClipsLoadOnceAndMissingOnesNameThePath) {
    AudioClipRef click = AudioClip::load("Sounds/ui_click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "Sounds/ui_click");
    EXPECT_GT(click->frames(), 0u);
    EXPECT_EQ(AudioClip::load("Sounds/ui_click"), click) << "a loaded clip is shared";

    std::string error;
    EXPECT_FALSE(AudioClip::load("Sounds/no_such_sound", &error));
    EXPECT_NE(error.find("Sounds/no_such_sound"), std::string::npos) << error;
}

TEST(AudioClip, HostileHeadersAreRefusedBeforeAnythingIsAllocated) {
    // Each file is small; what its header declares would cost up to gigabytes if believed.
    const std::vector<unsigned char> tenthOfASecond(9600, 0); // 4800 16-bit mono frames
    struct Case {
        const char* what;
        WavLayout wav;
        const char* named; // the field the message must name
    };
    // Each case starts from an honest layout and changes only what it is about, so the refusal can
    // be put down to that change.
    auto laidOut = [&](auto edit) {
        WavLayout w;
        w.samples = tenthOfASecond;
        edit(w);
        return w;
    };
    const std::vector<Case> cases = {
        {"1 Hz", laidOut([](WavLayout& w) { w.rate = 1; }), "sample rate"},
        {"just below the lowest rate", laidOut([](WavLayout& w) { w.rate = 999; }), "sample rate"},
        {"rate 0", laidOut([](WavLayout& w) { w.rate = 0; }), "sample rate"},
        {"beyond any recorder", laidOut([](WavLayout& w) { w.rate = 4000000000u; }), "sample rate"},
        {"data chunk of a gigabyte in 44 bytes", laidOut([](WavLayout& w) {
             // With no samples the file is just its 44-byte header.
             w.samples.clear();
             w.dataLength = 1u << 30;
         }),
         "\"data\" chunk"},
        {"data chunk one byte longer than the file",
         laidOut([](WavLayout& w) { w.dataLength = std::uint32_t(w.samples.size() + 1); }),
         "\"data\" chunk"},
        {"data chunk of 4 GB", laidOut([](WavLayout& w) { w.dataLength = 0xffffffffu; }),
         "\"data\" chunk"},
        {"fmt chunk longer than the file", laidOut([](WavLayout& w) { w.fmtLength = 0x7fffffffu; }),
         "\"fmt \" chunk"},
        {"another chunk longer than the file", laidOut([](WavLayout& w) {
             w.extraId = "LIST";
             w.extraLength = 0x10000000u;
         }),
         "\"LIST\" chunk"},
        // A real rate and honest chunks, but more sound than a clip may hold once decoded.
        {"eleven minutes", laidOut([](WavLayout& w) {
             // At 8 bits mono one byte is one frame, so 660000 bytes at 1000 Hz last 660 s. The
             // rate is the lowest one allowed, which leaves the length as the only ground for
             // refusal. 8-bit WAV samples are unsigned, so 0x80 is silence.
             w.rate = 1000;
             w.bits = 8;
             w.samples.assign(660000, 0x80);
         }),
         "data chunk holds 660 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav("hostile", wavFile(c.wav), &error));
        // Being refused is not enough: the message must name the field at fault, or a file turned
        // down for another reason would pass.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(AudioClip, RatesAtTheEdgesOfTheRangeStillLoad) {
    struct Case {
        std::uint32_t rate;
        std::uint16_t bits;
        std::size_t sampleBytes;
    };
    // A second of sound at the lowest and at the highest rate.
    for (Case c : {Case{1000, 16, 2000}, Case{384000, 16, 768000}}) {
        SCOPED_TRACE(c.rate);
        WavLayout w;
        w.rate = c.rate;
        w.bits = c.bits;
        w.samples.assign(c.sampleBytes, c.bits == 8 ? 0x80 : 0);
        std::string error;
        AudioClipRef clip = AudioClip::fromWav("edge", wavFile(w), &error);
        ASSERT_TRUE(clip) << error;
        const float seconds = float(c.sampleBytes / (c.bits / 8)) / float(c.rate);
        EXPECT_NEAR(clip->length(), seconds, 0.01f);
    }
}

TEST(AudioClip, AHostileContentFileIsReportedWithItsPathAndField) {
    testsupport::TempDir root("audio");
    WavLayout w;
    w.rate = 1;
    w.samples.assign(6600, 0);
    const auto bytes = wavFile(w);
    const auto file =
        root.write("Sounds/hum.wav",
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    Resources::setRoot(root);
    // Drops clips loaded earlier from the real content, so that the load below reads from the
    // temporary folder.
    AudioClip::clearCache();
    testsupport::LogCapture log(LogLevel::error);
    std::string error;
    EXPECT_FALSE(AudioClip::load("Sounds/hum", &error));
    // Restored before the checks, so that later tests find the real content whatever the outcome
    // here.
    Resources::setRoot(DUNGEON_CONTENT_DIR);
    // The caller's error and the log must both say it. An empty log gives an empty string, which
    // fails the checks below instead of indexing a line that is not there.
    for (const std::string& said : {error, log.lines.empty() ? std::string() : log.lines[0].text}) {
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;
        EXPECT_NE(said.find("sample rate in the fmt chunk is 1 Hz"), std::string::npos) << said;
    }
}
