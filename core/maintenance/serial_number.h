#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "core/device/user_interface.h"
#include "core/device/zel_com.h"

// The product serial number is slot kItemSerialNumber of the device's table.
// A reply line holds 97 characters, "[38]=" included, so 92 bytes is the
// longest number that can be read back. The edit limits itself to this too.
constexpr std::size_t kMaxSerialNumberBytes = 92;

// The number on the device; none when the device gave no proper answer
// (the window then shows "ERROR").
std::optional<std::string> ReadSerialNumber(CZelCom& com);

// Button "書き込み": writes `text` (CP932, unchanged) and commits it; the
// completion message on success. A text over kMaxSerialNumberBytes is refused
// with a message and nothing is sent; a device that does not confirm gives
// false without a message (its progress texts went to ShowStatus).
bool WriteSerialNumber(CZelCom& com, IUserInterface& ui, const std::string& text);
