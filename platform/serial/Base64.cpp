#include "platform/serial/Base64.h"

#include <array>
#include <bit>
#include <cstring>

namespace engine::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = makeDecodeTable();

// Two output characters per 12 input bits: a save encodes a few kilobytes at every save point,
// and one look-up per character pair halves the work of the inner loop.
constexpr std::array<std::array<char, 2>, 4096> makePairTable() {
    std::array<std::array<char, 2>, 4096> table{};
    for (int i = 0; i < 4096; ++i)
        table[static_cast<std::size_t>(i)] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return table;
}
constexpr auto kPairs = makePairTable();

// Each character's six bits already in place for its position in a group of four; a character
// outside the alphabet sets bit 24 in every position, so one test checks a whole group.
constexpr std::uint32_t kBad = 0x01000000;
constexpr std::array<std::uint32_t, 256> makeShiftedTable(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const std::int8_t v = kDecode[static_cast<std::size_t>(c)];
        table[static_cast<std::size_t>(c)] = v < 0 ? kBad : static_cast<std::uint32_t>(v) << shift;
    }
    return table;
}
constexpr auto kDecode0 = makeShiftedTable(18);
constexpr auto kDecode1 = makeShiftedTable(12);
constexpr auto kDecode2 = makeShiftedTable(6);
constexpr auto kDecode3 = makeShiftedTable(0);

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Why the group of four at `group` does not decode: the first character outside the alphabet.
bool badGroup(std::string_view text, std::size_t group, std::size_t padding, std::string* error) {
    for (std::size_t k = 0; k < 4 - padding; ++k) {
        const std::size_t at = group + k;
        if (kDecode[static_cast<unsigned char>(text[at])] >= 0) continue;
        if (text[at] == '=')
            return fail(error, "base64: misplaced padding at position " + std::to_string(at));
        return fail(error, "base64: character " +
                               std::to_string(static_cast<unsigned char>(text[at])) +
                               " at position " + std::to_string(at) + " is outside the alphabet");
    }
    return false;
}

} // namespace

void encodeInto(std::span<const std::uint8_t> bytes, std::string& out) {
    out.resize((bytes.size() + 2) / 3 * 4);
    char* o = out.data();
    const std::uint8_t* in = bytes.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        const std::uint32_t n = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) |
                                std::uint32_t{in[i + 2]};
        std::memcpy(o, kPairs[n >> 12].data(), 2);
        std::memcpy(o + 2, kPairs[n & 0xFFF].data(), 2);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = std::uint32_t{in[i]} << 16;
        if (rest == 2) n |= std::uint32_t{in[i + 1]} << 8;
        o[0] = kAlphabet[(n >> 18) & 63];
        o[1] = kAlphabet[(n >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        o[3] = '=';
    }
}

std::string encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    encodeInto(bytes, out);
    return out;
}

bool decodeInto(std::string_view text, std::vector<std::uint8_t>& out, std::string* error) {
    out.clear();
    if (text.size() % 4 != 0)
        return fail(error,
                    "base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    if (text.empty()) return true;
    // Padding may only close the final group: "xx==" or "xxx=".
    std::size_t padding = 0;
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    out.resize(text.size() / 4 * 3 - padding);

    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::uint8_t* o = out.data();
    const std::size_t full = text.size() - 4; // every group but the last
    for (std::size_t group = 0; group < full; group += 4, o += 3) {
        const std::uint32_t n = kDecode0[in[group]] | kDecode1[in[group + 1]] |
                                kDecode2[in[group + 2]] | kDecode3[in[group + 3]];
        if (n & kBad) return out.clear(), badGroup(text, group, 0, error);
        if constexpr (std::endian::native == std::endian::little) {
            // Four bytes at once; the fourth is the next group's first, written over after (the
            // last group always leaves at least one byte of its own).
            const std::uint32_t bytes = __builtin_bswap32(n << 8);
            std::memcpy(o, &bytes, 4);
        } else {
            o[0] = static_cast<std::uint8_t>(n >> 16);
            o[1] = static_cast<std::uint8_t>(n >> 8);
            o[2] = static_cast<std::uint8_t>(n);
        }
    }

    const std::size_t last = full;
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4 - padding; ++k) {
        const std::int8_t v = kDecode[in[last + k]];
        if (v < 0) return out.clear(), badGroup(text, last, padding, error);
        n |= static_cast<std::uint32_t>(v) << (18 - 6 * k);
    }
    // Bits below the last full byte must be zero, or two texts would decode alike.
    if ((padding == 1 && (n & 0xFF) != 0) || (padding == 2 && (n & 0xFFFF) != 0))
        return out.clear(), fail(error, "base64: non-zero bits in the padded group at position " +
                                            std::to_string(last));
    o[0] = static_cast<std::uint8_t>(n >> 16);
    if (padding < 2) o[1] = static_cast<std::uint8_t>(n >> 8);
    if (padding < 1) o[2] = static_cast<std::uint8_t>(n);
    return true;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text, std::string* error) {
    std::vector<std::uint8_t> out;
    if (!decodeInto(text, out, error)) return std::nullopt;
    return out;
}

} // namespace engine::base64
