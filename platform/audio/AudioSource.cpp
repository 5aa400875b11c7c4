/*
 * Turns the component's calls into operations on the world's audio system, which owns the actual
 * voices. The source itself keeps just two handles: a group id for everything it plays and the id
 * of its latest main voice. Starting, pausing and stopping go through those handles, and without
 * an audio system the calls do nothing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <atomic>

namespace engine {

namespace {
// Starts at 1, leaving 0 to VoiceStart's default group; atomic, so concurrent constructions still
// get distinct ids.
std::atomic<VoiceGroup> gNextGroup{1};
}

AudioSource::AudioSource() : group_(gNextGroup.fetch_add(1)) {}

AudioSystem* AudioSource::audio() const {
    return world().system<AudioSystem>();
}

void AudioSource::play() {
    AudioSystem* a = audio();
    if (!a) return;
    if (!isActiveAndEnabled()) {
        Log::debug("audio: ", gameObject().name(), " cannot play while disabled");
        return;
    }
    if (!clip) {
        Log::debug("audio: ", gameObject().name(), " has no clip to play");
        return;
    }
    // Cuts by voice id, not by group, so one-shots survive; an id of 0 or of an ended voice
    // matches nothing.
    a->stopVoice(mainVoice_);
    a->setGroupPaused(group_, false); // one-shots held by pause() go on with it
    mainVoice_ = a->startVoice(*this, clip, 1, false);
}

void AudioSource::stop() {
    if (AudioSystem* a = audio()) a->stopGroup(group_);
    mainVoice_ = 0;
}

void AudioSource::pause() {
    // Holds just the voices that exist now; a one-shot started afterwards begins unpaused.
    if (AudioSystem* a = audio()) a->setGroupPaused(group_, true);
}

void AudioSource::resume() {
    if (AudioSystem* a = audio()) a->setGroupPaused(group_, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = audio();
    // mainVoice_ is not cleared when a clip runs out, so the system must be asked whether the
    // voice still exists.
    return a && mainVoice_ && a->voiceExists(mainVoice_) && !a->voicePaused(mainVoice_);
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    AudioSystem* a = audio();
    if (!a) return;
    if (!oneShot) {
        Log::warning("audio: ", gameObject().name(), " was asked to play a missing clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::debug("audio: ", gameObject().name(), " cannot play while disabled");
        return;
    }
    // The returned id is dropped: a one-shot is reached afterwards through the group alone.
    a->startVoice(*this, oneShot, volumeScale, true);
}

std::size_t AudioSource::voiceCount() const {
    AudioSystem* a = audio();
    return a ? a->groupVoiceCount(group_) : 0;
}

void AudioSource::onEnable() {
    AudioSystem* a = audio();
    if (!a) return;
    a->addSource(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    AudioSystem* a = audio();
    if (!a) return;
    a->stopGroup(group_);
    a->removeSource(*this);
    mainVoice_ = 0;
}

void AudioSource::onDestroy() {
    if (AudioSystem* a = audio()) {
        // Harmless after onDisable(): stopping an empty group and removing an unlisted source
        // change nothing.
        a->stopGroup(group_);
        a->removeSource(*this);
    }
}

} // namespace engine
