#pragma once
// Base64 text for byte streams kept in the stored settings (the hero record under "GameSave").
// Standard alphabet, "=" padding, no line breaks. Decoding is strict: a character outside the
// alphabet (whitespace included), a length that is not a multiple of four, misplaced padding or
// non-zero bits left over in the last group are all errors, so a damaged record is reported
// instead of being loaded as different bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::base64 {

std::string encode(std::span<const std::uint8_t> bytes);
// The same into `out`, replacing what it held: a buffer kept from one save to the next is not
// allocated again.
void encodeInto(std::span<const std::uint8_t> bytes, std::string& out);

// The decoded bytes, or nullopt with a message naming the offending position in `error`.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text,
                                                std::string* error = nullptr);
// The same into `out` (emptied on an error).
bool decodeInto(std::string_view text, std::vector<std::uint8_t>& out,
                std::string* error = nullptr);

} // namespace engine::base64
