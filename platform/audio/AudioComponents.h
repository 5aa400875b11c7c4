#pragma once
// Registers the sound components scene files may name: AudioSource, AudioListener.

namespace engine {

class ComponentRegistry;

void registerAudioComponents(ComponentRegistry& registry);

} // namespace engine
