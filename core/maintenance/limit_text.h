#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "core/platform/codepage.h"

// A message about a limit: `format` (UTF-8, one %zu) with the limit filled
// in, as CP932.
inline std::string LimitText(const char* format, std::size_t limit) {
    char text[256];
    std::snprintf(text, sizeof text, format, limit);
    return J(text);
}
