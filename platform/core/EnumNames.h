#pragma once
// The names of an enumeration's values, written once beside the enum and used wherever a value is
// read or shown: scene and data files may give a value by name or by number (range-checked),
// messages by name convert numbers and names to it, logs print it.
//
//   enum class LightType { directional, point };
//   template <>
//   struct engine::EnumNames<LightType> {
//       static constexpr std::array<std::string_view, 2> names = {"directional", "point"};
//   };
//
// names[i] is the value i: the enumerators run from 0 without gaps, in the order of the names.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumNames; // specialised beside each enumeration that files or messages name

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::names.size() } -> std::convertible_to<std::size_t>;
};

template <NamedEnum E>
constexpr std::size_t enumCount() {
    return EnumNames<E>::names.size();
}

template <NamedEnum E>
std::optional<E> enumFromName(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// The value with this number, or nothing when no enumerator has it.
template <NamedEnum E>
std::optional<E> enumFromNumber(long long number) {
    if (number < 0 || number >= static_cast<long long>(enumCount<E>())) return std::nullopt;
    return static_cast<E>(number);
}

// The value's name; "?" for a number outside the enumeration.
template <NamedEnum E>
std::string_view enumName(E value) {
    const auto n = static_cast<long long>(value);
    if (n < 0 || n >= static_cast<long long>(enumCount<E>())) return "?";
    return EnumNames<E>::names[static_cast<std::size_t>(n)];
}

// "\"a\", \"b\" or \"c\"", for messages and the content reference.
template <NamedEnum E>
std::string enumChoices() {
    const auto& names = EnumNames<E>::names;
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += i + 1 == names.size() ? " or " : ", ";
        out += '"';
        out += names[i];
        out += '"';
    }
    return out;
}

} // namespace engine
