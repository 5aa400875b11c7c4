#pragma once
// Reads an enumeration from a file: by one of its names ("middleCenter"), or by its number, which
// content written before the names existed may hold. Either is checked against the values the
// enumeration has (EnumNames beside the enum), so a 99 is a fault, not a value nothing handles.
// Scene fields, the item database and every other reader of named values use this one.

#include "platform/core/EnumNames.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

template <NamedEnum E>
bool readEnum(const nlohmann::json& j, E& out, std::string& err) {
    std::optional<E> value;
    if (j.is_string())
        value = enumFromName<E>(j.get_ref<const std::string&>());
    else if (j.is_number_integer() &&
             !(j.is_number_unsigned() && j.get<std::uint64_t>() > enumCount<E>()))
        value = enumFromNumber<E>(j.get<long long>());
    if (value) {
        out = *value;
        return true;
    }
    std::string found = j.dump();
    if (found.size() > 40) found = found.substr(0, 40) + "...";
    err = "expected one of " + enumChoices<E>() + " (or a number from 0 to " +
          std::to_string(enumCount<E>() - 1) + "), found " + found;
    return false;
}

} // namespace engine
