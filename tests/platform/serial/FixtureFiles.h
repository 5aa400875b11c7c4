#pragma once
// The golden streams in tests/fixtures, loaded once per test that needs them.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixtures {

inline std::vector<std::uint8_t> load(const std::string& name) {
    std::ifstream in(std::string(NRBF_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline const char* const kStreams[] = {"new-hero.bin", "started-hero.bin", "rich-hero.bin",
                                       "sampler.bin"};

} // namespace fixtures
