/*
 * Resamples the active voices and sums them into one stereo buffer. start() appends a voice with
 * sanitised settings, the setters change voices by id or by group, and mix() renders them and
 * drops those that have ended. Ids are looked up by a linear search, and an id that no longer
 * matches is ignored, so callers may keep one after its voice ends.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

float clampVolume(float v) {
    // std::clamp lets NaN through, so non-finite input is caught first and becomes silence.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float clampScale(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}
float clampPitch(float p) {
    // A non-finite pitch falls back to normal speed; a pitch of 0 is allowed and holds the voice
    // in place.
    return std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
}

} // namespace

VoiceId AudioMixer::start(const VoiceStart& s) {
    if (!s.clip || s.clip->frames() == 0) return 0;
    Voice v;
    v.id = nextId_++;
    // Skips 0 when the counter wraps, since 0 means no voice.
    if (nextId_ == 0) nextId_ = 1;
    v.group = s.group;
    v.clip = s.clip;
    // A 24000 Hz clip in a 48000 Hz mixer steps 0.5 clip frames per output frame.
    v.step = double(s.clip->sampleRate()) / double(sampleRate_);
    v.volume = clampVolume(s.volume);
    v.volumeScale = clampScale(s.volumeScale);
    v.pitch = clampPitch(s.pitch);
    v.muted = s.muted;
    v.loop = s.loop;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId id) const {
    if (id == 0) return nullptr;
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::stopGroup(VoiceGroup group) {
    std::erase_if(voices_, [group](const Voice& v) { return v.group == group; });
}

bool AudioMixer::paused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->paused;
}

double AudioMixer::position(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position / double(v->clip->sampleRate()) : -1.0;
}

void AudioMixer::setLoop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) v->loop = loop;
}

void AudioMixer::setPaused(VoiceId id, bool paused) {
    if (Voice* v = find(id)) v->paused = paused;
}

void AudioMixer::setGroupPaused(VoiceGroup group, bool paused) {
    for (Voice& v : voices_)
        if (v.group == group) v.paused = paused;
}

void AudioMixer::setGroupParameters(VoiceGroup group, float volume, bool muted, float pitch) {
    volume = clampVolume(volume);
    pitch = clampPitch(pitch);
    for (Voice& v : voices_)
        if (v.group == group) {
            v.volume = volume;
            v.muted = muted;
            v.pitch = pitch;
        }
}

void AudioMixer::setMasterVolume(float volume) {
    master_ = clampVolume(volume);
}

std::size_t AudioMixer::groupVoiceCount(VoiceGroup group) const {
    return std::size_t(std::count_if(voices_.begin(), voices_.end(),
                                     [group](const Voice& v) { return v.group == group; }));
}

bool AudioMixer::render(Voice& v, float* out, int frames) {
    if (v.paused) return true;
    const std::vector<float>& data = v.clip->samples();
    const double length = double(v.clip->frames());
    const double step = v.step * v.pitch;
    const float gain = v.muted ? 0.0f : master_ * v.volume * v.volumeScale;

    if (!out || gain == 0.0f) {
        // Silent voices keep their place in time so unmuting resumes where the clip would be.
        v.position += step * frames;
        if (v.position < length) return true;
        if (!v.loop) return false;
        // One call may span several loops: position 340 in a 100-frame clip becomes 40.
        v.position = std::fmod(v.position, length);
        return true;
    }

    // Cannot underflow, because start() refuses clips without frames.
    const auto last = std::size_t(length) - 1;
    for (int i = 0; i < frames; ++i) {
        if (v.position >= length) {
            if (!v.loop) return false;
            v.position = std::fmod(v.position, length);
        }
        // Linear interpolation: position 10.25 takes 75% of frame 10 and 25% of frame 11.
        const auto at = std::size_t(v.position);
        const float t = float(v.position - double(at));
        // The frame after the last is the first one when looping, silence otherwise.
        std::size_t next = at + 1;
        float nextWeight = t;
        if (at >= last) {
            // Keeps the index inside the sample data even when the weight is zero.
            next = 0;
            if (!v.loop) nextWeight = 0;
        }
        const float l = data[2 * at] * (1 - t) + data[2 * next] * nextWeight;
        const float r = data[2 * at + 1] * (1 - t) + data[2 * next + 1] * nextWeight;
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
        v.position += step;
    }
    // Checked again after the loop so that a voice ending exactly with the buffer is removed in
    // this call, not the next.
    if (v.position >= length) {
        if (!v.loop) return false;
        v.position = std::fmod(v.position, length);
    }
    return true;
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    if (out) std::fill(out, out + std::size_t(frames) * kMixChannels, 0.0f);
    std::erase_if(voices_, [&](Voice& v) { return !render(v, out, frames); });
    // Clamped only after summing: two voices at 0.8 add up to 1.6 and come out as 1.
    if (out)
        for (std::size_t i = 0; i < std::size_t(frames) * kMixChannels; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace engine
