#include "core/device/file_filter.h"

#include "core/platform/codepage.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::vector<FileFilter> ParseFileFilter(const std::string& cp932Filter) {
    // Split after the conversion: in CP932 the byte of '|' is also the
    // second byte of some characters ("ポ" is 0x83 0x7C); in UTF-8 it never is.
    const std::vector<std::string> parts = Split(platform::Cp932ToUtf8(cp932Filter), '|');
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter filter{Trimmed(parts[i]), {}};
        if (filter.name.empty()) break;
        for (const std::string& pattern : Split(parts[i + 1], ';'))
            if (!Trimmed(pattern).empty()) filter.patterns.push_back(Trimmed(pattern));
        if (!filter.patterns.empty()) filters.push_back(std::move(filter));
    }
    return filters;
}
