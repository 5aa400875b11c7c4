/*
 * Binds the scene-file keys of the two sound components to their C++ members through the registry.
 * The table holds no playback logic: loaded values land in plain public fields, which AudioSource
 * and the audio system read later.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {
    // Each entry ties a key to a member pointer and a help text; the clip entry relies on the
    // AudioClipRef codec from AudioClipField.h.
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip,
               "Main clip, a sound path under content (\"Sounds/ambient_loop\") or null.")
        .field("loop", &AudioSource::loop, "The main clip starts over when it ends.")
        .field("volume", &AudioSource::volume,
               "Loudness of the main clip and every one-shot, 0 to 1.")
        .field("mute", &AudioSource::mute, "Silences the source; its clips keep running in time.")
        .field("playOnAwake", &AudioSource::playOnAwake,
               "Plays the main clip as soon as the source is enabled.")
        .field("pitch", &AudioSource::pitch, "Playback speed, 0 to 3; 1 is the clip as recorded.");
    registry.add<AudioListener>("AudioListener")
        .field("volume", &AudioListener::volume,
               "Loudness of everything heard, 0 to 1, on top of the master volume.");
}

} // namespace engine
