#include "core/platform/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/platform/codepage_one_way.h"

namespace platform {
namespace detail {

const char* OneWayCp932(const char* utf8, std::size_t size) {
    struct Mapping {
        const char* utf8;
        const char* cp932;
    };
    static const Mapping kMappings[] = {
        {"\u301C", "\x81\x60"}, // wave dash, stored as the full-width tilde
        {"\u2016", "\x81\x61"}, // double vertical line, as the parallel sign
        {"\u2212", "\x81\x7C"}, // minus sign, as the full-width hyphen-minus
        {"\u00A2", "\x81\x91"}, // cent sign, as its full-width form
        {"\u00A3", "\x81\x92"}, // pound sign, as its full-width form
        {"\u00AC", "\x81\xCA"}, // not sign, as its full-width form
    };
    for (const Mapping& m : kMappings) {
        if (std::strlen(m.utf8) == size && std::memcmp(m.utf8, utf8, size) == 0) return m.cp932;
    }
    return nullptr;
}

std::size_t Utf8Length(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF4) return 4;
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    if (c >= 0xC2) return 2;
    return 1;
}

} // namespace detail

bool IsStorableText(const std::string& utf8) {
    if (!IsValidUtf8(utf8)) return false;
    // The conversion puts '?' for every byte of a character without a CP932
    // form; the text's own question marks stay as they are.
    const std::string cp932 = Utf8ToCp932(utf8);
    return std::count(cp932.begin(), cp932.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

std::string FirstUnstorableCharacter(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = std::min(detail::Utf8Length(lead), utf8.size() - i);
        const std::string character = utf8.substr(i, length);
        if (!IsStorableText(character)) {
            char name[16];
            if (!IsValidUtf8(character)) {
                std::snprintf(name, sizeof name, "0x%02X", lead);
                return name;
            }
            unsigned long code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
            for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(character[k]) & 0x3Fu);
            std::snprintf(name, sizeof name, "U+%04lX", code);
            return name;
        }
        i += length;
    }
    return {};
}

} // namespace platform
