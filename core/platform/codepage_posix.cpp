#include "core/platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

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

} // namespace

std::string Cp932ToUtf8(const std::string& cp932) { return Convert("UTF-8", "CP932", cp932); }
std::string Utf8ToCp932(const std::string& utf8) { return Convert("CP932", "UTF-8", utf8); }
bool IsValidCp932(const std::string& bytes) { return Converts("CP932", bytes); }
bool IsValidUtf8(const std::string& bytes) { return Converts("UTF-8", bytes); }

} // namespace platform

std::string J(const char* utf8) { return platform::Utf8ToCp932(utf8); }
