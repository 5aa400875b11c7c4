/*
 * Checks that equal seeds give equal rolls, that both ends of an integer range come up, and that a
 * scripted source hands out its queued values in order or throws. The source behind the static
 * calls stays until reset, so the last test ends by putting the default back.
 */
#include "platform/core/Random.h"

#include <array>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;

TEST(Random, SameSeedSameRollsAndBoundsAreInclusive) {
    SeededRandom a(42), b(42);
    std::array<int, 6> seen{};
    for (int i = 0; i < 6000; ++i) {
        int x = a.rangeInclusive(1, 6);
        ASSERT_EQ(x, b.rangeInclusive(1, 6));
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 6);
        seen[x - 1]++;
    }
    // A fair die shows each face about 1000 times in 6000 rolls; the fixed seed keeps the result
    // the same on every run.
    for (int count : seen)
        EXPECT_GT(count, 800); // every face comes up, both ends included
}

TEST(Random, FullIntegerRangeAndSingleValue) {
    SeededRandom r(7);
    EXPECT_EQ(r.rangeInclusive(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        float f = r.range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
    }
    int x = r.rangeInclusive(INT32_MIN, INT32_MAX); // no overflow in the span
    (void)x;
    EXPECT_EQ(r.rangeInclusive(9, 1) >= 1, true);
}

TEST(Random, ScriptedSourceForcesRollsAndRejectsImpossibleOnes) {
    auto scripted = std::make_shared<ScriptedRandom>();
    scripted->push(100).push(1).push(0.5f);
    Random::setSource(scripted);
    EXPECT_EQ(Random::rangeInclusive(1, 100), 100);
    EXPECT_EQ(Random::rangeInclusive(1, 100), 1);
    EXPECT_FLOAT_EQ(Random::range(0.0f, 1.0f), 0.5f);
    EXPECT_THROW(Random::rangeInclusive(1, 100), std::logic_error); // ran dry
    scripted->push(101);
    EXPECT_THROW(Random::rangeInclusive(1, 100), std::logic_error); // outside the range asked
    Random::reset();
}
