// A seeded headless run of the showcase ends in one known state, today and after any change that
// is not meant to change the game: the run is compared with a fixed number, not only with a
// second run of the same build.

#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

class StateHash {
public:
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ = (h_ ^ ((v >> (8 * i)) & 0xff)) * 1099511628211ull;
        }
    }
    // Floats count to 1e-4, so a change in their last bits (another order of multiplications) is
    // not a change of the game; every value this run hashes stays on its side of the rounding
    // edges within 8 units in the last place.
    void add(float f) { add(static_cast<std::uint64_t>(std::llround(double(f) * 1e4))); }
    void add(std::string_view s) {
        for (char c : s)
            add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// Every object in hierarchy order (name, active flag, local position) and every live particle
// (its age, lifetime and size: what the effect's random stream and the clock decide), then the
// frame count and the next draw of the game's random source. Local positions rather than world
// ones: world positions are derived through the parents' matrices (cached, and computed in
// whatever order the transform code prefers), and one model part lies within two units in the
// last place of a rounding edge; what the game sets is the local pose.
std::uint64_t stateOf(engine::World& world) {
    StateHash h;
    std::vector<engine::GameObject*> stack;
    for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        h.add(o->name());
        h.add(std::uint64_t(o->activeSelf()));
        const engine::Vec3 p = o->transform().localPosition();
        h.add(p.x), h.add(p.y), h.add(p.z);
        for (auto* fx : o->getComponents<engine::ParticleEffect>()) {
            h.add(std::uint64_t(fx->particles().size()));
            for (const auto& particle : fx->particles())
                h.add(particle.age), h.add(particle.lifetime), h.add(particle.size);
        }
        for (std::size_t i = o->childCount(); i-- > 0;)
            stack.push_back(o->child(i));
    }
    h.add(std::uint64_t(world.time().frameCount));
    h.add(std::uint64_t(engine::Random::rangeInclusive(0, 1 << 30)));
    return h.value();
}

std::uint64_t seededRun(std::uint64_t seed) {
    testsupport::TempDir data("determinism");
    app::Options o;
    o.headless = true;
    o.frames = 120;
    o.scene = "Showcase";
    o.seed = seed;
    o.dataDir = data.string();
    o.logLevel = "warning";
    app::GameApp game(o, DUNGEON_CONTENT_DIR);
    EXPECT_EQ(game.run(), 0);
    return stateOf(game.world());
}

} // namespace

TEST(Determinism, ASeededShowcaseRunEndsInItsKnownState) {
    // Changes only when the showcase, its content or the game's rules change on purpose: then
    // check the new behaviour by hand and write the new number here.
    constexpr std::uint64_t kShowcaseSeed7 = 0xe8921c12bf5d59e2ull;
    const std::uint64_t state = seededRun(7);
    EXPECT_EQ(state, kShowcaseSeed7) << "state 0x" << std::hex << state;
    EXPECT_NE(seededRun(8), state) << "the seed is part of the state";
}
