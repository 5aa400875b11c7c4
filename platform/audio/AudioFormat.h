#pragma once
// The one sample format every clip is converted to and the mixer produces: interleaved stereo
// 32-bit float frames at 48 kHz. Converting once at load keeps the mixing loop free of format
// cases and lets any WAV the artists hand in play next to any other.

namespace engine {

inline constexpr int kMixSampleRate = 48000;
inline constexpr int kMixChannels = 2;

} // namespace engine
