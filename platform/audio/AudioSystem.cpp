/*
 * Connects sound sources and listeners to the mixer and drives it from an SDL device or from the
 * frame clock. startVoice() records a play and then hands it to the mixer; update() copies the
 * sources' current settings over once per frame. The mixer is the state shared with SDL's callback
 * thread, so the game thread takes Lock around it whenever a device is open. The play record and
 * the source and listener lists stay outside that lock and belong to the game thread.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

// Holds the device lock while the game thread touches the mixer; nothing to hold without one.
class AudioSystem::Lock {
public:
    explicit Lock(const AudioSystem& audio) : device_(audio.device_) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Lock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    // A copy would unlock the device a second time.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

AudioSystem::AudioSystem(AudioSystemOptions options) : historyLimit_(options.historyLimit) {
    if (options.openDevice) openDevice(options);
    if (options.openDevice && !device_)
        Log::info("audio: no output device, sounds are recorded but not heard");
}

AudioSystem::~AudioSystem() {
    // Closing comes first: it ends the callbacks, which use mixer_, before the members are
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::openDevice(const AudioSystemOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning("audio: cannot start SDL audio: ", SDL_GetError());
        return;
    }
    ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kMixSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    // The clamp also keeps the value within Uint16: a request for 70000 becomes 8192 instead of
    // wrapping.
    want.samples = Uint16(std::clamp(options.bufferFrames, 64, 8192));
    want.callback = &AudioSystem::deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, the mixer keeps its format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::warning("audio: cannot open an output device: ", SDL_GetError());
        // Gives the subsystem back here and clears the flag, so the destructor does not quit it a
        // second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return;
    }
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
    Log::info("audio: output through ", driver_, " at ", kMixSampleRate, " Hz");
    // SDL opens devices paused; from this call on the callback may run at any time.
    SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::deviceCallback(void* self, unsigned char* stream, int length) {
    // SDL holds the device lock for the duration of the callback.
    auto& audio = *static_cast<AudioSystem*>(self);
    // SDL gives the length in bytes. A stereo float frame takes 8, so 8192 bytes are 1024 frames.
    audio.mixer_.mix(reinterpret_cast<float*>(stream), length / int(sizeof(float) * kMixChannels));
}

void AudioSystem::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    Lock lock(*this);
    // The mixer has a single master factor, so it gets the product: master 0.5 with listener 0.5
    // gives 0.25. master_ keeps the caller's value alone.
    mixer_.setMasterVolume(master_ * listenerVolume());
}

void AudioSystem::setPaused(bool paused) {
    paused_ = paused;
    // Without a device the flag does the work: update() then stops advancing the voices.
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

VoiceId AudioSystem::startVoice(AudioSource& source, const AudioClipRef& clip, float volumeScale,
                                bool oneShot) {
    if (!clip) return 0;
    PlayedSound entry;
    entry.clip = clip->name();
    entry.source = &source.gameObject();
    entry.sourceName = source.gameObject().name();
    entry.volume = std::clamp(source.volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f);
    entry.muted = source.mute;
    entry.oneShot = oneShot;
    entry.time = source.world().time().time;
    entry.frame = source.world().time().frameCount;
    // Recorded before the mixer decides, so a clip with no frames still leaves an entry although
    // the returned id is 0.
    played_.push_back(std::move(entry));
    // With a limit of 0 the new entry is dropped at once.
    while (played_.size() > historyLimit_)
        played_.pop_front();

    VoiceStart start;
    start.clip = clip;
    start.group = source.group();
    start.volume = source.volume;
    start.volumeScale = volumeScale;
    start.muted = source.mute;
    start.loop = oneShot ? false : source.loop;
    start.pitch = source.pitch;
    // Taken late, so the callback is not held up while the entry is built.
    Lock lock(*this);
    return mixer_.start(start);
}

void AudioSystem::stopVoice(VoiceId id) {
    Lock lock(*this);
    mixer_.stop(id);
}

void AudioSystem::stopGroup(VoiceGroup group) {
    Lock lock(*this);
    mixer_.stopGroup(group);
}

void AudioSystem::setGroupPaused(VoiceGroup group, bool paused) {
    Lock lock(*this);
    mixer_.setGroupPaused(group, paused);
}

bool AudioSystem::voiceExists(VoiceId id) const {
    Lock lock(*this);
    return mixer_.exists(id);
}

bool AudioSystem::voicePaused(VoiceId id) const {
    Lock lock(*this);
    return mixer_.paused(id);
}

std::size_t AudioSystem::groupVoiceCount(VoiceGroup group) const {
    Lock lock(*this);
    return mixer_.groupVoiceCount(group);
}

std::size_t AudioSystem::voiceCount() const {
    Lock lock(*this);
    return mixer_.voiceCount();
}

void AudioSystem::addSource(AudioSource& source) {
    // Adding a source twice keeps one entry.
    for (auto& s : sources_)
        if (s.get() == &source) return;
    sources_.emplace_back(source);
}

void AudioSystem::removeSource(AudioSource& source) {
    // Also sweeps out references whose source is gone.
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s.get() == &source; });
}

void AudioSystem::addListener(AudioListener& listener) {
    listeners_.emplace_back(listener);
    // Setting the unchanged master again recomputes the product with the new listener list.
    setMasterVolume(master_);
}

void AudioSystem::removeListener(AudioListener& listener) {
    std::erase_if(listeners_,
                  [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
    setMasterVolume(master_);
}

float AudioSystem::listenerVolume() const {
    // The first live listener in order of adding decides; later ones have no effect until it
    // leaves.
    for (const auto& l : listeners_)
        if (l) return std::clamp(l->volume, 0.0f, 1.0f);
    return 1;
}

std::size_t AudioSystem::playedCount(std::string_view clipName) const {
    return std::size_t(std::count_if(played_.begin(), played_.end(),
                                     [&](const PlayedSound& p) { return p.clip == clipName; }));
}

void AudioSystem::mix(float* out, int frames) {
    Lock lock(*this);
    mixer_.mix(out, frames);
}

void AudioSystem::syncSources() {
    // Must precede the loop below, which dereferences each reference unchecked.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    // One lock spans the whole pass, so a callback hears either the old settings or the new ones,
    // not a mixture.
    Lock lock(*this);
    mixer_.setMasterVolume(master_ * listenerVolume());
    for (const auto& ref : sources_) {
        const AudioSource& s = *ref;
        mixer_.setGroupParameters(s.group(), s.volume, s.mute, s.pitch);
        // Applies to the main voice alone, so one-shots never start looping.
        mixer_.setLoop(s.mainVoice(), s.loop);
    }
}

void AudioSystem::update(World& world, float) {
    syncSources();
    // An open device advances the voices through its callback; moving them here too would run them
    // at double speed.
    if (device_ || paused_) return;
    // Sound runs on real time: a menu that stops the game clock still plays its clicks.
    pendingFrames_ += double(world.time().unscaledDeltaTime) * mixer_.sampleRate();
    // Whole frames only: 484.8 pending mixes 484 and carries 0.8. Without the carry, clips would
    // end late.
    const auto frames = int(pendingFrames_);
    pendingFrames_ -= frames;
    // Needs no lock, since this point is reached only without a device.
    mixer_.mix(nullptr, frames);
}

} // namespace engine
