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

std::string WalkUtf8ToCp932(const std::string& utf8, Cp932Characters& system) {
    std::string out;
    std::string bytes;
    std::string again;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const std::size_t length = Utf8CharacterLength(utf8, i);
        const char* one = utf8.data() + i;
        if (length == 0) {
            out.push_back('?'); // a stray byte alone
            ++i;
            continue;
        }
        if (const char* oneWay = OneWayCp932(one, length)) {
            // Input methods type these for a character CP932 holds in
            // another form (the wave dash for 0x8160, shown as U+FF5E).
            out += oneWay;
        } else if (system.ToCp932(one, length, bytes) && system.ToUtf8(bytes, again) &&
                   again == std::string(one, length)) {
            out += bytes;
        } else {
            // One '?' per byte of what does not convert: a caller counting
            // them sees every lost character.
            out.append(length, '?');
        }
        i += length;
    }
    return out;
}

} // namespace detail

std::size_t Utf8CharacterLength(const std::string& text, std::size_t i) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (c == 0xE0) low = 0xA0;             // no overlong form
    if (c == 0xED) high = 0x9F;            // no surrogate
    if (c == 0xF0) low = 0x90;             // no overlong form
    if (c == 0xF4) high = 0x8F;            // nothing past U+10FFFF
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

bool IsValidUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8CharacterLength(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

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
        const std::size_t length = Utf8CharacterLength(utf8, i);
        char name[16];
        if (length == 0) {
            std::snprintf(name, sizeof name, "0x%02X", lead);
            return name;
        }
        const std::string character = utf8.substr(i, length);
        if (!IsStorableText(character)) {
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
