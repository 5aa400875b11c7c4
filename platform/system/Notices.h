#pragma once
// Short messages for the player that the engine or the game raises outside any menu ("progress
// could not be saved: the disk is full"). Whatever status line the app draws subscribes to
// `posted`; the latest notice is also kept, so a line created after it was posted (a notice
// raised while the game was starting) still shows it.

#include "platform/core/Event.h"

#include <cstdint>
#include <string>

namespace engine {

class Notices {
public:
    struct Notice {
        std::string text;
        std::uint64_t serial = 0; // 0: none posted yet; grows by one per notice
    };

    static Event<const Notice&> posted;

    static void post(std::string text);
    static const Notice& latest();
    // No notice and no subscribers (tests, a restart of the game loop).
    static void reset();
};

} // namespace engine
