#pragma once
// A sound clip: decoded samples in the mixer's format (stereo float frames at kMixSampleRate).
// Clips are shared and immutable once made, so a voice playing on the audio thread can hold one
// while the game drops its own reference.
//
//   auto click = AudioClip::load("Sounds/ui_click");   // content/Sounds/ui_click.wav, cached
//   auto tone = AudioClip::fromWav("tone", bytes, &error);

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Decodes a WAV file held in memory (PCM 8/16/24/32-bit, float, ADPCM; 1-384 kHz, mono or
    // stereo, up to ten minutes) and converts it to the mixer's format. Null with `error` set,
    // naming the chunk or field at fault, when it cannot; a header that declares more than the
    // file holds is refused before anything is allocated for it.
    static AudioClipRef fromWav(std::string name, std::span<const unsigned char> bytes,
                                std::string* error = nullptr);
    // A clip from samples already in the mixer's layout: interleaved stereo frames.
    static AudioClipRef fromSamples(std::string name, std::vector<float> interleavedStereo,
                                    int sampleRate = 0);
    // The WAV resource at `resourcePath` ("Sounds/ui_click" -> content/Sounds/ui_click.wav).
    // Loaded once and shared afterwards; null (and logged) when missing or unreadable.
    static AudioClipRef load(std::string_view resourcePath, std::string* error = nullptr);
    // Forgets the loaded clips (voices still playing keep theirs).
    static void clearCache();

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 2; }
    std::size_t frames() const { return samples_.size() / 2; }
    // Seconds at the clip's own rate.
    float length() const { return sampleRate_ > 0 ? float(frames()) / float(sampleRate_) : 0; }
    // Interleaved stereo: left of frame i at 2i, right at 2i + 1.
    const std::vector<float>& samples() const { return samples_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate)
        : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

} // namespace engine
