#pragma once
// A status line that shows the player each notice (see platform/system/Notices.h) for a few
// seconds of real time, so it also stays readable while the game is paused. It writes into the
// Text on its own object; create() builds a canvas of its own with the line along the bottom of
// the screen, drawn over the game's interface.

#include "platform/core/Component.h"
#include "platform/system/Notices.h"

#include <cstdint>

namespace engine {

class World;
class Text;

class NoticeLine : public Component {
public:
    float seconds = 8.0f; // how long a notice stays, in real seconds

    // An object kept across scene loads holding a canvas, the line's text and the line.
    static NoticeLine& create(World& world);

    bool showing() const { return remaining_ > 0; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void onPosted(const Notices::Notice& notice);
    Text* label() const;

    std::uint64_t shownSerial_ = 0;
    float remaining_ = 0;
};

} // namespace engine
