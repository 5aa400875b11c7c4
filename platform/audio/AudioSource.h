#pragma once
// A sound source on a scene object: a main clip that plays, pauses, stops and may loop, and any
// number of one-shots on top that overlap each other and the main clip without cutting either.
// Volume, mute and pitch are read every frame, so a settings slider that writes them is heard at
// once, on the main clip and on one-shots already sounding.
//
// Disabling the source or destroying its object silences everything it plays. It needs an
// AudioSystem in its world; without one nothing sounds and nothing is recorded.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource();

    AudioClipRef clip;       // the main clip
    bool loop = false;       // the main clip starts over when it ends
    float volume = 1;        // 0..1, for the main clip and every one-shot
    bool mute = false;       // silences the main clip and every one-shot; time still runs
    bool playOnAwake = true; // play the main clip when the source becomes enabled
    float pitch = 1;         // playback speed, 0..3

    // Starts the main clip from the beginning (cutting the previous playback of the main clip,
    // not the one-shots).
    void play();
    // Stops the main clip and every one-shot.
    void stop();
    // Holds the main clip and the one-shots where they are; resume() or play() goes on.
    void pause();
    void resume();
    // The main clip is sounding (started, not ended, not paused).
    bool isPlaying() const;
    // Plays `clip` once at volume × volumeScale, on top of whatever this source plays.
    void playOneShot(const AudioClipRef& clip, float volumeScale = 1);
    // Voices of this source still sounding or paused: the main clip and the one-shots.
    std::size_t voiceCount() const;

    VoiceGroup group() const { return group_; }
    VoiceId mainVoice() const { return mainVoice_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioSystem* audio() const;

    VoiceGroup group_;
    VoiceId mainVoice_ = 0;
};

} // namespace engine
