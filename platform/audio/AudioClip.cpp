#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdint>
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

// Resamples and remixes whatever SDL decoded into stereo float frames at the mix rate.
bool convert(const SDL_AudioSpec& wav, const Uint8* data, Uint32 length, std::vector<float>& out,
             std::string* error) {
    const int frameBytes = int(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    if (frameBytes <= 0 || wav.freq <= 0) return fail(error, "the file has no sample format");
    const auto frames = std::uint64_t(length) / std::uint64_t(frameBytes);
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

} // namespace engine
