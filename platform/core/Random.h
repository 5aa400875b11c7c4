#pragma once
// Random numbers for the game. One source at a time serves every roll; tests put a scripted
// source in its place to force a roll.

#include <cstdint>
#include <deque>
#include <memory>
#include <variant>

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform on [minInclusive, maxInclusive]; a reversed range is read as its swap.
    virtual int rangeInclusive(int minInclusive, int maxInclusive) = 0;
    // Uniform on [min, max].
    virtual float range(float min, float max) = 0;
};

// xoshiro128** seeded through splitmix64: the same seed gives the same rolls on every platform.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 0x5EEDu);
    int rangeInclusive(int minInclusive, int maxInclusive) override;
    float range(float min, float max) override;
    std::uint32_t next();

private:
    std::uint32_t s_[4];
};

// Returns the values it was given, in order, and fails loudly when a value falls outside the
// range asked for or when it runs dry: a test that forces rolls must know every roll it forces.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom& push(int value);
    ScriptedRandom& push(float value);
    int rangeInclusive(int minInclusive, int maxInclusive) override;
    float range(float min, float max) override;
    std::size_t remaining() const { return values_.size(); }

private:
    std::deque<std::variant<int, float>> values_;
};

// The game's rolls: Random::rangeInclusive(1, 100).
class Random {
public:
    static int rangeInclusive(int minInclusive, int maxInclusive);
    static float range(float min, float max);
    static void setSource(std::shared_ptr<RandomSource> source);
    static RandomSource& source();
    // Back to a seeded source with the default seed.
    static void reset(std::uint64_t seed = 0x5EEDu);
};

} // namespace engine
