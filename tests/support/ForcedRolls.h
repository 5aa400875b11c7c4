#pragma once
// A random source for scenes that roll on their own while a test forces a few rolls: each forced
// roll names the range it answers, and is handed out only to the next roll of exactly that range,
// in order; every other roll comes from a seeded source. A test checks `remaining()` to know that
// each forced roll was asked for, with the range it expected.

#include "platform/core/Random.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace testsupport {

class ForcedRolls final : public engine::RandomSource {
public:
    struct Roll {
        int min, max, value;
    };

    explicit ForcedRolls(std::vector<Roll> rolls) : forced_(rolls.begin(), rolls.end()) {}

    int rangeInclusive(int minInclusive, int maxInclusive) override {
        if (!forced_.empty() && forced_.front().min == minInclusive &&
            forced_.front().max == maxInclusive) {
            const int v = forced_.front().value;
            forced_.pop_front();
            return v;
        }
        return rest_.rangeInclusive(minInclusive, maxInclusive);
    }
    float range(float min, float max) override { return rest_.range(min, max); }
    std::size_t remaining() const { return forced_.size(); }

private:
    std::deque<Roll> forced_;
    engine::SeededRandom rest_;
};

} // namespace testsupport
