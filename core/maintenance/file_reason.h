#pragma once
#include <string>

#include "core/device/file_reason_text.h"
#include "core/platform/codepage.h"

// A file message (UTF-8 source text) followed on its own line by why, as
// CP932.
inline std::string WithReason(const char* message, const platform::FileReason& reason) {
    std::string text = J(message);
    if (!reason.Empty()) text += "\r\n" + FileReasonText(reason);
    return text;
}
