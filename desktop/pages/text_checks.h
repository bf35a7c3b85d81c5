#pragma once
#include <optional>
#include <string>

#include "core/device/item_index.h"

// Byte rules of the values the device stores: CP932 text, lengths counted in
// bytes (a double-byte character counts 2, half-width katakana 1). The
// checks give the message of the first rule a value breaks (CP932), or
// nothing when it passes; the pages and the list show it.
namespace pages {

// No double-byte character (lead byte followed by a non-zero byte).
bool IsHalfWidth(const std::string& cp932);
// Every byte is a single-byte character from `allowed` (and no double-byte one).
bool OnlyChars(const std::string& cp932, const char* allowed);
// Decimal integer read from the start (leading blanks and a sign allowed,
// stops at the first other character); -1 when there is no leading number.
long LeadingNumber(const std::string& text);
// printf-style formatting of a CP932 format string.
std::string Format(const std::string& format, const std::string& label, int number);

using CheckResult = std::optional<std::string>;

// Length and required: an empty value passes when `emptyOk`; over `limit`
// bytes: "%sの設定文字数が%d文字を越えています。"; empty: label + "が設定されていません。".
CheckResult CheckLength(const std::string& value, const std::string& label, int limit, bool emptyOk);
// As CheckLength, then no double-byte character: label + "は半角文字にて設定してください。".
CheckResult CheckText(const std::string& value, const std::string& label, int limit, bool emptyOk);
// As CheckText, then an "@" somewhere: label + "はアドレス形式で設定してください。".
CheckResult CheckAddress(const std::string& value, const std::string& label, int limit, bool emptyOk);
// As CheckLength (never empty), then LeadingNumber in [low, high]: "%sの設定値が間違っています。".
CheckResult CheckNumber(const std::string& value, const std::string& label, int limit, long low, long high);

// At least one of the report's weekday values (Monday to Sunday) is "1";
// otherwise "通信レポートの曜日設定は少なくとも１つ設定してください。".
CheckResult CheckWeekdays(const Table& work);

} // namespace pages
