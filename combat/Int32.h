#pragma once
// The game's integer arithmetic: 32-bit two's complement that wraps on overflow instead of being
// undefined, so a product too large for the statistics gives the same number on every build.
// Division is C++'s own (truncating toward zero); the game only divides by positive constants.

#include <cstdint>

namespace int32 {

constexpr std::int32_t wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
constexpr std::int32_t add(std::int32_t a, std::int32_t b) {
    return wrap(std::int64_t{a} + b);
}
constexpr std::int32_t mul(std::int32_t a, std::int32_t b) {
    return wrap(std::int64_t{a} * b);
}

} // namespace int32
