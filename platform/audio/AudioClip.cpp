#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace engine {

namespace {

std::mutex gCacheMutex;
std::map<std::string, AudioClipRef, std::less<>> gCache;

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Rates a WAV clip may declare. Below the lower bound every source frame would become dozens of
// mixed ones (a header claiming 1 Hz turns a few kilobytes into hundreds of megabytes); above the
// upper one no recording equipment writes.
constexpr std::uint32_t kMinWavRate = 1000;
constexpr std::uint32_t kMaxWavRate = 384000;
// Clips are held decoded in memory (384 KB a second at the mix format); ten minutes is far
// beyond any effect or voice line and keeps one clip under a quarter of a gigabyte.
constexpr std::uint64_t kMaxClipSeconds = 600;

bool checkRate(std::uint64_t rate, std::string* error) {
    if (rate >= kMinWavRate && rate <= kMaxWavRate) return true;
    return fail(error, "the sample rate in the fmt chunk is " + std::to_string(rate) +
                           " Hz; clips are read at " + std::to_string(kMinWavRate) + "-" +
                           std::to_string(kMaxWavRate) + " Hz");
}

std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::string chunkName(const unsigned char* id) {
    std::string name(reinterpret_cast<const char*>(id), 4);
    for (char& c : name)
        if (c < 0x20 || c > 0x7e) c = '?';
    return name;
}

// Walks the RIFF chunks before the decoder sees them: the decoder allocates whatever a chunk
// header declares, so a 44-byte file claiming a gigabyte of samples would get its gigabyte.
// Files that are not RIFF/WAVE at all are left to the decoder to refuse.
bool checkWavChunks(std::span<const unsigned char> bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return true;
    std::size_t at = 12;
    while (bytes.size() - at >= 8) {
        const unsigned char* header = bytes.data() + at;
        const std::uint32_t length = readU32(header + 4);
        const std::size_t left = bytes.size() - at - 8;
        const std::string name = chunkName(header);
        if (length > left)
            return fail(error, "the \"" + name + "\" chunk declares " + std::to_string(length) +
                                   " bytes but the file has " + std::to_string(left) +
                                   " after its header");
        if (name == "fmt " && length >= 8 && !checkRate(readU32(header + 12), error)) return false;
        // Chunks are padded to an even length.
        at += 8 + std::size_t(length) + (length & 1u);
        if (at > bytes.size()) break;
    }
    return true;
}

// Resamples and remixes whatever SDL decoded into stereo float frames at the mix rate.
bool convert(const SDL_AudioSpec& wav, const Uint8* data, Uint32 length, std::vector<float>& out,
             std::string* error) {
    const int frameBytes = int(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    if (frameBytes <= 0 || wav.freq <= 0) return fail(error, "the file has no sample format");
    if (!checkRate(std::uint64_t(wav.freq), error)) return false;
    const auto frames = std::uint64_t(length) / std::uint64_t(frameBytes);
    if (frames > kMaxClipSeconds * std::uint64_t(wav.freq))
        return fail(error,
                    "the data chunk holds " + std::to_string(frames / std::uint64_t(wav.freq)) +
                        " s of sound; clips are at most " + std::to_string(kMaxClipSeconds) + " s");
    const auto wanted = std::size_t((frames * kMixSampleRate + std::uint64_t(wav.freq) / 2) /
                                    std::uint64_t(wav.freq));
    SDL_AudioStream* stream = SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                                                 kMixChannels, kMixSampleRate);
    if (!stream) return fail(error, std::string("cannot convert the samples: ") + SDL_GetError());
    // The resampler holds back the last few milliseconds even when flushed; silence after the
    // clip pushes them out, and the result is cut to the clip's own length.
    const std::vector<Uint8> silence(std::size_t(frameBytes) * std::size_t(wav.freq / 10 + 64),
                                     wav.format == AUDIO_U8 ? 0x80 : 0);
    bool ok = SDL_AudioStreamPut(stream, data, int(length)) == 0 &&
              SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        out.resize(std::size_t(available) / sizeof(float));
        int got = available > 0 ? SDL_AudioStreamGet(stream, out.data(), available) : 0;
        ok = got >= 0;
        if (ok) out.resize(std::min(std::size_t(got) / sizeof(float), wanted * kMixChannels));
    }
    if (!ok) fail(error, std::string("cannot convert the samples: ") + SDL_GetError());
    SDL_FreeAudioStream(stream);
    return ok;
}

} // namespace

AudioClipRef AudioClip::fromWav(std::string name, std::span<const unsigned char> bytes,
                                std::string* error) {
    if (bytes.empty()) return fail(error, "empty file"), nullptr;
    if (!checkWavChunks(bytes, error)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return fail(error, SDL_GetError()), nullptr;
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &data, &length)) {
        fail(error, std::string("not a readable WAV file: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<float> samples;
    bool ok = convert(wav, data, length, samples, error);
    SDL_FreeWAV(data);
    if (!ok) return nullptr;
    return AudioClipRef(new AudioClip(std::move(name), std::move(samples), kMixSampleRate));
}

AudioClipRef AudioClip::fromSamples(std::string name, std::vector<float> interleavedStereo,
                                    int sampleRate) {
    interleavedStereo.resize(interleavedStereo.size() / 2 * 2);
    return AudioClipRef(new AudioClip(std::move(name), std::move(interleavedStereo),
                                      sampleRate > 0 ? sampleRate : kMixSampleRate));
}

AudioClipRef AudioClip::load(std::string_view resourcePath, std::string* error) {
    {
        std::lock_guard lock(gCacheMutex);
        if (auto it = gCache.find(resourcePath); it != gCache.end()) return it->second;
    }
    static constexpr std::array<std::string_view, 1> kExtensions = {".wav"};
    auto path = Resources::locate(resourcePath, kExtensions);
    std::string why;
    if (!path) {
        why = "no sound \"" + std::string(resourcePath) + "\" (.wav) under " +
              Resources::root().string();
        Log::warning("audio: ", why);
        if (error) *error = why;
        return nullptr;
    }
    std::ifstream in(*path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    AudioClipRef clip = in.bad() ? nullptr : fromWav(std::string(resourcePath), bytes, &why);
    if (!clip) {
        if (why.empty()) why = "cannot read the file";
        why = path->string() + ": " + why;
        Log::error("audio: ", why);
        if (error) *error = why;
        return nullptr;
    }
    std::lock_guard lock(gCacheMutex);
    return gCache.emplace(std::string(resourcePath), clip).first->second;
}

void AudioClip::clearCache() {
    std::lock_guard lock(gCacheMutex);
    gCache.clear();
}

namespace {
// Clips loaded for one scene are let go when the next comes in (voices and sources keep theirs).
const StaticReset clipCache{"AudioClip", StaticScope::scene, [] { AudioClip::clearCache(); }};
} // namespace

} // namespace engine
