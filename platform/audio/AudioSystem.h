#pragma once
// The world's sound: owns the output device, the mixer, and the record of what played.
//
// With a device (SDL's audio callback pulls frames on its own thread) every change to the mixer
// is made under the device lock. When no device can be opened, or none is wanted (headless runs),
// a null device takes its place: voices still move on with the frames' real time, so a clip ends
// when it would have ended, and nothing is heard.
//
// Either way every play and one-shot is recorded (clip, source object, volume, time), so tests
// and the autoplay bot can ask whether "menu sound 3" played. The record keeps the most recent
// `historyLimit` entries.

#include "platform/audio/AudioMixer.h"
#include "platform/audio/PlayedSound.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

struct AudioSystemOptions {
    bool openDevice = true;           // false: the null device
    int bufferFrames = 1024;          // frames per device callback (latency vs. safety)
    std::size_t historyLimit = 10000; // entries of the play record kept
};

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(AudioSystemOptions options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // A real output device is open (SDL's "dummy" driver counts: it consumes frames in real time).
    bool hasDevice() const { return device_ != 0; }
    // The SDL driver in use, or "null".
    const std::string& driverName() const { return driver_; }

    // Scales everything, 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    // Holds every voice where it is (the application went to the background).
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Called by sound sources.
    VoiceId startVoice(AudioSource& source, const AudioClipRef& clip, float volumeScale,
                       bool oneShot);
    void stopVoice(VoiceId id);
    void stopGroup(VoiceGroup group);
    void setGroupPaused(VoiceGroup group, bool paused);
    bool voiceExists(VoiceId id) const;
    bool voicePaused(VoiceId id) const;
    std::size_t groupVoiceCount(VoiceGroup group) const;
    std::size_t voiceCount() const;
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    // What played, oldest first.
    const std::deque<PlayedSound>& played() const { return played_; }
    // How many recorded plays used the clip of this name.
    std::size_t playedCount(std::string_view clipName) const;
    void clearPlayed() { played_.clear(); }

    // Pulls `frames` stereo frames out of the mixer, as the device does; with the null device a
    // test may call it to hear what would have been played.
    void mix(float* out, int frames);

    // Applies the sources' live volume, mute, pitch and loop; the null device moves time on.
    void update(World& world, float dt) override;

private:
    class Lock;
    static void deviceCallback(void* self, unsigned char* stream, int length);
    void openDevice(const AudioSystemOptions& options);
    void syncSources();
    float listenerVolume() const;

    AudioMixer mixer_;
    std::uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
    std::string driver_ = "null";
    float master_ = 1;
    bool paused_ = false;
    double pendingFrames_ = 0; // the null device's fraction of a frame carried to the next update
    std::size_t historyLimit_;
    std::deque<PlayedSound> played_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
};

} // namespace engine
