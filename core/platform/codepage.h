#pragma once
#include <cstddef>
#include <string>

namespace platform {

// Code page 932 <-> UTF-8. Device values and file contents stay CP932 bytes
// everywhere in the core; conversion happens only at the screen and terminal.
// Bytes that do not convert are replaced by '?' (never dropped silently).
std::string Cp932ToUtf8(const std::string& cp932);
std::string Utf8ToCp932(const std::string& utf8);

// A CP932 lead byte (0x81-0x9F, 0xE0-0xFC): the byte after it belongs to
// the same character, though it may look like '\\', '[' or a letter.
constexpr bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// A byte that may follow a lead byte as the second of its character.
constexpr bool IsCp932TrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// True when `bytes` is well-formed CP932 (every lead byte has a valid trail).
bool IsValidCp932(const std::string& bytes);
// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(const std::string& bytes);
// The length of the well-formed UTF-8 character at `i` of `text` (1 for
// ASCII); 0 when none starts there: a stray byte, an overlong form, a
// surrogate, a code past U+10FFFF or a character cut off by the end.
std::size_t Utf8CharacterLength(const std::string& text, std::size_t i);

// Whether the device can store a text typed by the user (UTF-8): every
// character has a CP932 form. Those are the characters CP932 gives back as
// themselves, and the few that input methods type for a CP932 character
// shown as another form: the wave dash U+301C, the double vertical line
// U+2016, the minus sign U+2212, and U+00A2, U+00A3, U+00AC, stored as the
// bytes of U+FF5E, U+2225, U+FF0D, U+FFE0, U+FFE1, U+FFE2. Utf8ToCp932 gives
// those bytes, and a '?' for each byte of any character without a CP932
// form, on every system: a look-alike (U+00A5 as a backslash, U+2014 as
// U+2015) would change the value behind the user's back.
bool IsStorableText(const std::string& utf8);
// The first character of `utf8` that IsStorableText refuses, as "U+00E9"
// (a byte that is not UTF-8 as "0xFF"); empty when every one can be stored.
// Its own CP932 form does not exist, so a message names it by its number.
std::string FirstUnstorableCharacter(const std::string& utf8);

} // namespace platform

// The system's own texts are written in UTF-8 in the source; J() gives their
// CP932 bytes, the form in which they are compared with device replies and
// handed to the user-interface services.
std::string J(const char* utf8);
