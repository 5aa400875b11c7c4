#pragma once
// Counters and frame times over the game, switched on and off with F3: frames per second, the
// slowest recent frame, objects, running components and routines, and what the renderer drew,
// on a dark panel in the bottom left corner.

#include "platform/core/Ref.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Text;
class World;
struct RenderStats;
} // namespace engine

namespace app {

class DiagnosticsOverlay {
public:
    explicit DiagnosticsOverlay(engine::World& world);
    void toggle();
    bool visible() const;
    // Records a frame's real duration and refreshes the label when shown.
    void frame(float seconds, const engine::RenderStats* stats);
    std::string summary(const engine::RenderStats* stats) const;

private:
    engine::World& world_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::Text> label_;
    std::array<float, 120> times_{};
    std::size_t next_ = 0, count_ = 0;
};

} // namespace app
