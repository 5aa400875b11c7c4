#pragma once
// Keys of the keyboard, as the game names them. The window layer translates its own key codes
// (SdlInputMapping.h); the game asks for keys by code or by name ("1", "escape", "space").

#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode {
    unknown,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9,
    space, enter, escape, tab, backspace, deleteKey, insert, home, end, pageUp, pageDown,
    left, right, up, down,
    leftShift, rightShift, leftControl, rightControl, leftAlt, rightAlt,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    minus, equals, leftBracket, rightBracket, semicolon, quote, comma, period, slash, backslash,
    backquote,
    count
};
// clang-format on

// The key's name: "a", "1", "space", "escape", "left shift", "f1"; "" for unknown.
std::string_view keyName(KeyCode key);
// The key of a name, case-insensitive ("Escape" and "escape" both work); unknown for none.
KeyCode keyFromName(std::string_view name);

} // namespace engine
