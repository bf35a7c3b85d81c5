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

enum class SerialWrite {
    Written,      // written, committed and (checking) read back as sent; reported
    TooLong,      // over kMaxSerialNumberBytes: nothing sent; told
    NotConfirmed, // the device did not answer "OK" to the write or the commit; not told
    Stopped,      // the user stopped before the device confirmed the write or the commit; not told
    Unverified,   // committed, but the device does not give the number back as sent,
                  // or could not be asked; told, naming what it holds
};

// Button "書き込み": writes `text` (CP932, unchanged) and commits it; the
// completion message on success. Checking (CZelCom::m_bVerifyWrites), slot
// 38 is then read back (asked again when it differs, so that line noise is
// not blamed on the device) and must equal `text`.
SerialWrite WriteSerialNumber(CZelCom& com, IUserInterface& ui, const std::string& text);
