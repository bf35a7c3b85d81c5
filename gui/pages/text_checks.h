#pragma once
#include <string>

// Byte rules of the values the device stores: CP932 text, lengths counted in
// bytes (a double-byte character counts 2, half-width katakana 1).
namespace pages {

// A CP932 lead byte (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(unsigned char c);
// No double-byte character (lead byte followed by a non-zero byte).
bool IsHalfWidth(const std::string& cp932);
// Every byte is a single-byte character from `allowed` (and no double-byte one).
bool OnlyChars(const std::string& cp932, const char* allowed);
// Decimal integer read from the start (leading blanks and a sign allowed,
// stops at the first other character); -1 when there is no leading number.
long LeadingNumber(const std::string& text);
// printf-style formatting of a CP932 format string.
std::string Format(const std::string& format, const std::string& label, int number);

} // namespace pages
