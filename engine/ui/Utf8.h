#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Code points of UTF-8 text. Malformed bytes count as one code point each (decoded as U+FFFD), so an
// index never lands inside a character.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
std::string Encode(char32_t codePoint);
// The number of code points.
std::size_t Length(std::string_view text);

}  // namespace engine::utf8
