/*
 * Checks base64::encode and base64::decode against each other and against fixed texts. Encoding
 * takes bytes and gives text; decoding gives an optional that is empty for refused input, with the
 * reason written to an error string when one is passed. The cases cover known pairs, round trips
 * over many lengths, and texts that have to be refused.
 */
#include "platform/serial/Base64.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}
} // namespace

TEST(Base64, EncodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (auto [plain, text] : cases) {
        EXPECT_EQ(base64::encode(bytesOf(plain)), text) << plain;
        auto back = base64::decode(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, bytesOf(plain));
    }
}

TEST(Base64, RoundTripsEveryByteAtEveryLength) {
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < 300; ++n) {
        auto back = base64::decode(base64::encode(bytes));
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, bytes);
        // Pushed after the check, so round n tests n bytes, from 0 to 299. Since 37 is odd, 256
        // consecutive rounds produce 256 different bytes.
        bytes.push_back(static_cast<std::uint8_t>(n * 37 + 11));
    }
}

TEST(Base64, RefusesAnythingButCanonicalText) {
    // In "Zh==" the 'h' is 33, binary 100001. A lone byte uses just the top two of those bits, so
    // the leftover 0001 must be refused; the 'g' of "Zg==" (100000) leaves zeros.
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9", "not a multiple of 4"},
        {"Zm9vY", "not a multiple of 4"},
        {"Zm9v\nYmFy", "not a multiple of 4"},
        {"Zm9 YmFy", "character 32 at position 3"},
        {"Zm9-", "character 45 at position 3"},
        {"Zg==Zm8=", "misplaced padding at position 2"},
        {"Z===", "misplaced padding at position 1"},
        {"====", "misplaced padding at position 0"},
        {"Zm=v", "misplaced padding at position 2"},
        {"Zh==", "non-zero bits"},
        {"Zm9=", "non-zero bits"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(base64::decode(text, &error).has_value()) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << ": " << error;
    }
}
