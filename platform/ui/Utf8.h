#pragma once
// UTF-8 to code points. Bad bytes become U+FFFD so a broken text still shows.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

} // namespace engine
