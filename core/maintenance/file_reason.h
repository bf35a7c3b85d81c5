#pragma once
#include <string>

#include "core/platform/codepage.h"

// A file message (UTF-8 source text) followed on its own line by the
// system's reason (UTF-8, from the platform layer), as CP932.
inline std::string WithReason(const char* message, const std::string& reason) {
    std::string text = J(message);
    if (!reason.empty()) text += "\r\n" + platform::Utf8ToCp932(reason);
    return text;
}
