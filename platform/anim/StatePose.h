#pragma once
// Moves one part of a model built from shapes (an arm, a sword, a leg) with the state the
// nearest Animator above it plays, so a swing, a stride or a fall shows without skinned meshes.
// For each listed state the part turns away from the rotation it rests in by `angles` (degrees,
// about its own axes) scaled by a curve of the state's normalized time; in any other state it
// rests. A part with no Animator above it (a model shown on its own) keeps still.
//
//   {"type": "StatePose", "fields": {"poses": [
//       {"state": "attack", "angles": [-80, 0, 0], "curve": "swing"},
//       {"state": "run", "angles": [30, 0, 0], "curve": "cycle"}]}}

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

enum class PoseCurve {
    swing,   // out and back once over each play-through
    cycle,   // forward, back through rest and the other way, once per play-through
    hold,    // into the pose over the first quarter, then held
    release, // in the pose as the state starts, easing back to rest by its end (getting up)
};
template <>
struct EnumNames<PoseCurve> {
    static constexpr std::array<std::string_view, 4> names = {"swing", "cycle", "hold", "release"};
};

struct StatePoseEntry {
    std::string state; // short or full name
    Vec3 angles;       // degrees at the curve's peak
    PoseCurve curve = PoseCurve::swing;
};

class StatePose : public Component {
public:
    std::vector<StatePoseEntry> poses;

    // How far into its pose a part is at `normalizedTime` of a state: -1 to 1.
    static float weight(PoseCurve curve, float normalizedTime);

    void start() override;
    void lateUpdate() override;

private:
    Ref<Animator> animator_;
    Quat rest_;
    bool posed_ = false; // turned away from rest by the last frame
};

} // namespace engine
