#pragma once
// Details shared by the conversions of this folder; nothing outside it
// includes this header, but for the tests of the conversion.
#include <cstddef>
#include <string>

namespace platform::detail {

// The CP932 bytes of a character (`size` bytes of UTF-8) that CP932 stores
// as another form of the same character (U+301C as 0x8160, which reads back
// as U+FF5E); nullptr for every other character.
const char* OneWayCp932(const char* utf8, std::size_t size);

// One character's conversion as each system has it, for the one walk of
// Utf8ToCp932 (WalkUtf8ToCp932): a system gives only these two.
class Cp932Characters {
public:
    virtual ~Cp932Characters() = default;
    // The CP932 bytes of one well-formed character (`size` bytes of UTF-8);
    // false when the system has none for it.
    virtual bool ToCp932(const char* utf8, std::size_t size, std::string& cp932) = 0;
    // The UTF-8 of one character's CP932 bytes; false when they convert to none.
    virtual bool ToUtf8(const std::string& cp932, std::string& utf8) = 0;
};

// UTF-8 to CP932 character by character: ASCII as it is, the one-way
// characters from their table, every other character through `system` only
// when its bytes read back as the same character (a look-alike would change
// a value behind the user's back), and one '?' for each byte of what does
// not convert.
std::string WalkUtf8ToCp932(const std::string& utf8, Cp932Characters& system);

} // namespace platform::detail
