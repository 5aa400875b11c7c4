#include "platform/resources/TextPosition.h"

namespace engine {

TextPosition textPosition(std::string_view text, std::size_t byteOffset) {
    if (byteOffset > text.size()) byteOffset = text.size();
    // Inside a multi-byte character: the position is that character's.
    while (byteOffset > 0 && byteOffset < text.size() &&
           (static_cast<unsigned char>(text[byteOffset]) & 0xC0) == 0x80)
        --byteOffset;
    TextPosition at;
    for (std::size_t i = 0; i < byteOffset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((byte & 0xC0) != 0x80) { // continuation bytes belong to the character before
            ++at.column;
        }
    }
    return at;
}

} // namespace engine
