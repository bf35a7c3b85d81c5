#pragma once
#include <cstddef>
#include <string>

#include "core/device/user_interface.h"
#include "core/device/zel_com.h"

// The product serial number is item 38 of the device's table. A reply line
// holds 97 characters, "[38]=" included, so 92 bytes is the longest number
// that can be read back. The edit limits itself to this too.
constexpr int kSerialNumberItem = 38;
constexpr std::size_t kMaxSerialNumberBytes = 92;

// The window's opening read: the value, or "ERROR" when it failed (then
// `failed` is set, when given). "ERROR" shown for a failed read is no number:
// the window writes only a text the user has typed since.
std::string ReadSerialNumber(CZelCom& com, bool* failed = nullptr);

// Button "書き込み": writes `text` (CP932, unchanged) and commits it; the
// completion message on success. A text over kMaxSerialNumberBytes is refused
// with a message and nothing is sent; a device that does not confirm gives
// false without a message (its progress texts went to ShowStatus).
bool WriteSerialNumber(CZelCom& com, IUserInterface& ui, const std::string& text);
