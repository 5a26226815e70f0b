// Decoding of UTF-8 text into code points and UTF-16 code units, for helpers whose results are defined
// over characters rather than bytes. Malformed bytes decode as U+FFFD.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Quenlo::Utils::detail {

std::vector<char32_t> CodePoints(std::string_view text);
// UTF-16 code units, surrogate pairs for characters beyond the basic plane.
std::vector<char16_t> Utf16Units(std::string_view text);
// The UTF-8 text of each code point, in order.
std::vector<std::string_view> Characters(std::string_view text);

}  // namespace Quenlo::Utils::detail
