#include "core/platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "core/platform/codepage_one_way.h"

namespace platform {
namespace {

// iconv with '?' for every byte sequence the target cannot take, so a value
// is never cut short at the first odd byte.
std::string Convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), dst - buf.data());
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace one byte and go on.
            out.push_back('?');
            ++src;
            --srcLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

bool Converts(const char* from, const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    return r != static_cast<size_t>(-1) && srcLeft == 0;
}

// True when the `length` bytes at `c` are one well-formed UTF-8 character
// (no overlong form, no surrogate, nothing past U+10FFFF).
bool IsWholeCharacter(const unsigned char* c, std::size_t length) {
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (c[0] == 0xE0) low = 0xA0;
    if (c[0] == 0xED) high = 0x9F;
    if (c[0] == 0xF0) low = 0x90;
    if (c[0] == 0xF4) high = 0x8F;
    if (c[1] < low || c[1] > high) return false;
    for (std::size_t k = 2; k < length; ++k)
        if (c[k] < 0x80 || c[k] > 0xBF) return false;
    return true;
}

// One character through an open conversion; false when it does not convert.
bool ConvertOne(iconv_t cd, const char* in, std::size_t size, std::string& out) {
    char buf[16];
    char* src = const_cast<char*>(in);
    size_t srcLeft = size;
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (r == static_cast<size_t>(-1) || srcLeft != 0 || dst == buf) return false;
    out.assign(buf, static_cast<std::size_t>(dst - buf));
    return true;
}

} // namespace

std::string Cp932ToUtf8(const std::string& cp932) { return Convert("UTF-8", "CP932", cp932); }

// Character by character: the system's table also turns a few characters
// into a look-alike (U+00A5 into a backslash, U+2014 into U+2015's bytes);
// only a character that reads back as itself, or one of the one-way
// mappings every system shares, converts.
std::string Utf8ToCp932(const std::string& utf8) {
    const iconv_t there = iconv_open("CP932", "UTF-8");
    const iconv_t back = iconv_open("UTF-8", "CP932");
    const iconv_t failed = reinterpret_cast<iconv_t>(-1);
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
        const std::size_t length = detail::Utf8Length(c);
        const char* one = utf8.data() + i;
        const bool whole = length > 1 && i + length <= utf8.size() &&
                           IsWholeCharacter(reinterpret_cast<const unsigned char*>(one), length);
        const std::size_t step = whole ? length : 1; // a stray byte alone
        if (const char* oneWay = whole ? detail::OneWayCp932(one, length) : nullptr) {
            out += oneWay;
        } else if (whole && there != failed && back != failed && ConvertOne(there, one, length, bytes) &&
                   ConvertOne(back, bytes.data(), bytes.size(), again) && again == std::string(one, length)) {
            out += bytes;
        } else {
            // One '?' per byte of what does not convert: a caller counting
            // them sees every lost character.
            out.append(step, '?');
        }
        i += step;
    }
    if (there != failed) iconv_close(there);
    if (back != failed) iconv_close(back);
    return out;
}
bool IsValidCp932(const std::string& bytes) { return Converts("CP932", bytes); }
bool IsValidUtf8(const std::string& bytes) { return Converts("UTF-8", bytes); }

} // namespace platform

std::string J(const char* utf8) { return platform::Utf8ToCp932(utf8); }
