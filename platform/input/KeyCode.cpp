/*
 * Translates between key codes and their readable names using one table indexed by the enum's
 * value. Looking up a name is a direct index, while looking up a key scans the table and then
 * tries a few aliases.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Order must follow KeyCode exactly: "a" is at 1 and "0" at 27, as digit0 is. A missing entry
// still compiles, shifting later names and leaving the last one empty.
constexpr std::array<std::string_view, std::size_t(KeyCode::count)> kNames = {
    "",         "a",         "b",     "c",          "d",           "e",         "f",
    "g",        "h",         "i",     "j",          "k",           "l",         "m",
    "n",        "o",         "p",     "q",          "r",           "s",         "t",
    "u",        "v",         "w",     "x",          "y",           "z",         "0",
    "1",        "2",         "3",     "4",          "5",           "6",         "7",
    "8",        "9",         "space", "enter",      "escape",      "tab",       "backspace",
    "delete",   "insert",    "home",  "end",        "page up",     "page down", "left",
    "right",    "up",        "down",  "left shift", "right shift", "left ctrl", "right ctrl",
    "left alt", "right alt", "f1",    "f2",         "f3",          "f4",        "f5",
    "f6",       "f7",        "f8",    "f9",         "f10",         "f11",       "f12",
    "-",        "=",         "[",     "]",          ";",           "'",         ",",
    ".",        "/",         "\\",    "`",
};

// The casts matter because std::tolower is undefined for negative char values.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string_view keyName(KeyCode key) {
    auto index = std::size_t(key);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

KeyCode keyFromName(std::string_view name) {
    if (name.empty()) return KeyCode::unknown;
    // Starts at 1 since slot 0 is the empty name of unknown.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (sameIgnoringCase(kNames[i], name)) return KeyCode(i);
    // Aliases work for input only; keyName still gives "enter" and "escape".
    if (sameIgnoringCase(name, "return")) return KeyCode::enter;
    if (sameIgnoringCase(name, "esc")) return KeyCode::escape;
    return KeyCode::unknown;
}

} // namespace engine
