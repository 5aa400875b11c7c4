#pragma once
// Where a byte of a text file stands for a person reading it in an editor: line and column, both
// from 1, the column counted in characters (UTF-8 code points), not bytes.

#include <cstddef>
#include <string_view>

namespace engine {

struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The position of the byte at `byteOffset` (0-based); an offset past the end gives the position
// just after the last character.
TextPosition textPosition(std::string_view text, std::size_t byteOffset);

} // namespace engine
