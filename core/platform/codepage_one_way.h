#pragma once
// Details shared by the conversions of this folder; nothing outside it
// includes this header.
#include <cstddef>
#include <string>

namespace platform::detail {

// The CP932 bytes of a character (`size` bytes of UTF-8) that CP932 stores
// as another form of the same character (U+301C as 0x8160, which reads back
// as U+FF5E); nullptr for every other character.
const char* OneWayCp932(const char* utf8, std::size_t size);

// The length of the UTF-8 sequence that begins with `c` (1 for a stray byte).
std::size_t Utf8Length(unsigned char c);

} // namespace platform::detail
