/*
 * Draws integers and floats through one process-wide source that the static Random functions
 * forward to and that setSource and reset replace. The seeded source expands a 64-bit seed into
 * four state words, and both of its range functions draw from next(), so the order of calls
 * decides every later roll. The scripted source takes its values from the front of a queue that
 * integer and float rolls share.
 */
#include "platform/core/Random.h"

#include "platform/core/StaticState.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must stay within 1 to 31, because a shift by 32 is undefined; next() passes 7 and 11.
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
    // splitmix advances seed by reference, so the two calls mix different inputs. Its mixing is
    // one-to-one, so a and b differ and the state is never all zero, which next() could not leave.
    std::uint64_t a = splitmix(seed), b = splitmix(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t SeededRandom::next() {
    std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int SeededRandom::rangeInclusive(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Widened before subtracting, since INT_MIN to INT_MAX spans 2^32 values and overflows an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = (0x100000000ull / span) * span;
    // For 1 to 100, span is 100 and limit 4294967200, so the top 96 of the 2^32 draws are redrawn;
    // one roll may therefore use several next() calls.
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float SeededRandom::range(float lo, float hi) {
    // 24 bits fit a float exactly, so unit stays below 1.
    float unit = static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * unit;
}

ScriptedRandom& ScriptedRandom::push(int value) {
    values_.emplace_back(value);
    return *this;
}
ScriptedRandom& ScriptedRandom::push(float value) {
    values_.emplace_back(value);
    return *this;
}

int ScriptedRandom::rangeInclusive(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    if (values_.empty())
        throw std::logic_error("scripted random: no roll left for [" + std::to_string(lo) + ", " +
                               std::to_string(hi) + "]");
    // The value leaves the queue before the range check, so a rejected roll is consumed too.
    auto v = values_.front();
    values_.pop_front();
    int value =
        std::holds_alternative<int>(v) ? std::get<int>(v) : static_cast<int>(std::get<float>(v));
    if (value < lo || value > hi)
        throw std::logic_error("scripted random: roll " + std::to_string(value) + " outside [" +
                               std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return value;
}

float ScriptedRandom::range(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    if (values_.empty())
        throw std::logic_error("scripted random: no float roll left for [" + std::to_string(lo) +
                               ", " + std::to_string(hi) + "]");
    auto v = values_.front();
    values_.pop_front();
    float value = std::holds_alternative<float>(v) ? std::get<float>(v)
                                                   : static_cast<float>(std::get<int>(v));
    if (value < lo || value > hi)
        throw std::logic_error("scripted random: roll " + std::to_string(value) + " outside [" +
                               std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return value;
}

namespace {
std::shared_ptr<RandomSource>& current() {
    static std::shared_ptr<RandomSource> source = std::make_shared<SeededRandom>();
    return source;
}

// The app seeds it once per run; a scripted source a test installs goes with the test.
const StaticReset randomStatics{"Random", StaticScope::program, [] { Random::reset(); }};
} // namespace

int Random::rangeInclusive(int lo, int hi) {
    return current()->rangeInclusive(lo, hi);
}
float Random::range(float lo, float hi) {
    return current()->range(lo, hi);
}
void Random::setSource(std::shared_ptr<RandomSource> source) {
    current() = source ? std::move(source) : std::make_shared<SeededRandom>();
}
// The reference lasts only until setSource or reset replaces the source, unless the caller shares
// its ownership.
RandomSource& Random::source() {
    return *current();
}
void Random::reset(std::uint64_t seed) {
    current() = std::make_shared<SeededRandom>(seed);
}

} // namespace engine
