#pragma once
// Sums every playing voice into stereo float frames. A voice is one playback of a clip: the main
// clip of a sound source or one of its one-shots. Voices of the same source share a group, so the
// source's volume, mute, pitch and pause reach all of them at once.
//
// The mixer is plain code with no device and no locking: the audio system calls it under the
// device lock from the game thread and from the device's callback, and tests call it directly to
// mix a number of frames into a buffer and look at the samples.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

using VoiceId = std::uint32_t; // 0 is no voice
using VoiceGroup = std::uint32_t;

struct VoiceStart {
    AudioClipRef clip;
    VoiceGroup group = 0;
    float volume = 1;      // the source's volume, 0..1; follows the source while playing
    float volumeScale = 1; // fixed for this voice (a one-shot's scale), 0 and up
    bool muted = false;
    bool loop = false;
    float pitch = 1; // playback speed, 0..3
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = kMixSampleRate) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }

    // Starts a voice; 0 when the clip is missing or empty.
    VoiceId start(const VoiceStart& voice);
    void stop(VoiceId id);
    void stopGroup(VoiceGroup group);
    // Whether the voice still exists (paused voices do).
    bool exists(VoiceId id) const { return find(id) != nullptr; }
    bool paused(VoiceId id) const;
    // Seconds into the clip, or -1 for no such voice.
    double position(VoiceId id) const;

    void setLoop(VoiceId id, bool loop);
    void setPaused(VoiceId id, bool paused);
    void setGroupPaused(VoiceGroup group, bool paused);
    // The source's live settings, for every voice of its group.
    void setGroupParameters(VoiceGroup group, float volume, bool muted, float pitch);

    // Multiplies every voice; 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }

    // Writes `frames` stereo frames of every voice summed, clamped to -1..1, and moves the voices
    // on; voices that reach the end of a clip they do not loop are removed. With `out` null the
    // voices only move on in time (a device-less run).
    void mix(float* out, int frames);

    std::size_t voiceCount() const { return voices_.size(); }
    std::size_t groupVoiceCount(VoiceGroup group) const;

private:
    struct Voice {
        VoiceId id = 0;
        VoiceGroup group = 0;
        AudioClipRef clip;
        double position = 0; // in clip frames
        double step = 1;     // clip frames per output frame at pitch 1
        float volume = 1;
        float volumeScale = 1;
        float pitch = 1;
        bool muted = false;
        bool loop = false;
        bool paused = false;
    };

    const Voice* find(VoiceId id) const;
    Voice* find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).find(id)); }
    // Adds one voice into `out` (or just advances it); false when it has ended.
    bool render(Voice& voice, float* out, int frames);

    int sampleRate_;
    float master_ = 1;
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;
};

} // namespace engine
