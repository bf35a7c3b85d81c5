#pragma once
#include <string>

#include "core/platform/file_reason.h"

// Why a file could not be looked at, read or written, in Japanese words
// (CP932): what the messages of the procedures and the desktop program put
// under their own sentence.
std::string FileReasonText(const platform::FileReason& reason);
