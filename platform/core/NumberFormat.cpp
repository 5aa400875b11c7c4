#include "platform/core/NumberFormat.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

// The group separators of the cultures the game names. Russian and French group with spaces
// that never break a number across lines.
const std::array<NumberFormat::Culture, 7> kCultures = {{
    {"", ",", "-"},
    {"en-US", ",", "-"},
    {"en-GB", ",", "-"},
    {"el-GR", ".", "-"},
    {"de-DE", ".", "-"},
    {"ru-RU", "\u00a0", "-"},
    {"fr-FR", "\u202f", "-"},
}};

// What a digit pattern asks for: how many digits at least, whether to group, and the text
// around the placeholders.
struct Pattern {
    std::string_view prefix;
    std::string_view suffix;
    std::size_t minDigits = 0;
    bool grouped = false;
};

Pattern parse(std::string_view pattern) {
    Pattern p;
    const std::size_t first = pattern.find_first_of("0#");
    if (first == std::string_view::npos) {
        p.prefix = pattern;
        p.minDigits = 1;
        return p;
    }
    std::size_t last = pattern.find_last_of("0#");
    p.prefix = pattern.substr(0, first);
    // Commas right after the digits would scale the number by thousands, which whole numbers on
    // screen never need: they are dropped, not written.
    std::size_t end = last + 1;
    while (end < pattern.size() && pattern[end] == ',')
        ++end;
    p.suffix = pattern.substr(end);
    for (std::size_t i = first; i <= last; ++i) {
        const char c = pattern[i];
        if (c == '0') ++p.minDigits;
        if (c == ',' && i > first && i < last) p.grouped = true;
    }
    if (p.minDigits == 0) p.minDigits = 1; // "#" still writes a zero as "0"
    return p;
}

} // namespace

std::optional<NumberFormat> NumberFormat::forCulture(std::string_view name) {
    for (const Culture& c : kCultures)
        if (c.name == name) return NumberFormat(c);
    return std::nullopt;
}

NumberFormat NumberFormat::invariant() {
    return NumberFormat(kCultures[0]);
}

std::string NumberFormat::format(std::int64_t value, std::string_view pattern) const {
    const Pattern p = parse(pattern);
    // The magnitude as unsigned, so the most negative number has one too.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (digits.size() < p.minDigits) digits.insert(0, p.minDigits - digits.size(), '0');

    std::string out;
    if (value < 0) out += culture_.negativeSign;
    out += p.prefix;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t left = digits.size() - i;
        if (p.grouped && i > 0 && left % 3 == 0) out += culture_.groupSeparator;
        out += digits[i];
    }
    out += p.suffix;
    return out;
}

} // namespace engine
