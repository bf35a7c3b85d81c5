/*
 * Converts between UTF-8 paths and wide strings one code point per wchar_t, in both directions.
 * WidePath decodes each lead byte's sequence and replaces a bad or cut-off one with U+FFFD;
 * PathFromWide encodes each wchar_t back by its range.
 */
#include "core/platform/native_path.h"

namespace platform {

// wchar_t holds a whole code point here; invalid sequences become U+FFFD.
std::wstring WidePath(const std::string& path) {
    std::wstring wide;
    for (std::size_t i = 0; i < path.size();) {
        const auto lead = static_cast<unsigned char>(path[i]);
        // The lead byte's high bits give the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx
        // gives 3 and 11110xxx gives 4; a continuation byte or any other lead gives 0.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > path.size()) {
            wide.push_back(L'\xFFFD');
            // Only the bad lead byte is dropped, so decoding goes on at the next byte.
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for 0xC3 (length 2), 0x7F >> 2 is 0x1F, which
        // leaves 0x03; with the next byte 0xA9 this becomes (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(path[i + static_cast<std::size_t>(k)]);
            ok = ok && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        wide.push_back(ok ? static_cast<wchar_t>(c) : L'\xFFFD');
        // After a bad continuation byte, only the lead is consumed, so that byte is tried again as
        // a lead.
        i += ok ? static_cast<std::size_t>(length) : 1;
    }
    return wide;
}

std::string PathFromWide(const std::wstring& wide) {
    std::string path;
    for (wchar_t w : wide) {
        const auto c = static_cast<char32_t>(w);
        if (c < 0x80) {
            path.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            path.push_back(static_cast<char>(0xC0 | (c >> 6)));
            path.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            path.push_back(static_cast<char>(0xE0 | (c >> 12)));
            path.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            path.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            path.push_back(static_cast<char>(0xF0 | (c >> 18)));
            path.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            path.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            path.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return path;
}

} // namespace platform
