#pragma once
#include <algorithm>
#include <string>

// The white space the device's lines are trimmed of: blank, tab, CR, LF,
// vertical tab and form feed.
inline std::string TrimSpace(const std::string& text) {
    static const char kSpace[] = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The text of a line buffer: up to its first zero byte, at most `limit` bytes.
inline std::string LineText(const char* buffer, std::size_t limit) {
    return std::string(buffer, std::find(buffer, buffer + limit, '\0'));
}
