/*
 * Enters the listener in its world's audio system while enabled and takes it out when disabled, if
 * one exists.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace engine {

void AudioListener::onEnable() {
    if (AudioSystem* audio = world().system<AudioSystem>()) audio->addListener(*this);
}

void AudioListener::onDisable() {
    if (AudioSystem* audio = world().system<AudioSystem>()) audio->removeListener(*this);
}

} // namespace engine
