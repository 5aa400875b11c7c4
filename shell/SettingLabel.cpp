#include "shell/SettingLabel.h"

#include <cmath>
#include <cstdlib>

namespace settinglabel {
namespace {
// nearbyint rounds in the default mode, to nearest with ties to even. The float is widened
// first so that a slider value such as 0.25 is scaled exactly and its half is seen as one.
long long tenths(float value) {
    const double t = std::nearbyint(static_cast<double>(value) * 10.0);
    if (std::isnan(t)) return 0;
    return static_cast<long long>(std::fmax(-1e15, std::fmin(1e15, t)));
}
} // namespace

std::int32_t wholeNumber(float value) {
    // Clamped first: a slider authored with a huge range must not overflow the conversion.
    const double limit = 2147483647.0;
    const double v = std::nearbyint(static_cast<double>(value));
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(v < -limit ? -limit : v > limit ? limit : v);
}

std::string volume(float value) {
    return std::to_string(tenths(value) * 10);
}

std::string oneDecimal(float value) {
    const long long t = tenths(value);
    const long long whole = std::llabs(t) / 10;
    const long long fraction = std::llabs(t) % 10;
    std::string out = t < 0 ? "-" : "";
    out += std::to_string(whole);
    if (fraction != 0) {
        out += '.';
        out += static_cast<char>('0' + fraction);
    }
    return out;
}

} // namespace settinglabel
