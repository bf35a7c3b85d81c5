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

// The system's table in both directions, opened once for a whole text.
// It also turns a few characters into a look-alike (U+00A5 into a
// backslash, U+2014 into U+2015's bytes): the walk's round trip sorts
// those out.
class IconvCharacters final : public detail::Cp932Characters {
public:
    IconvCharacters() : m_there(iconv_open("CP932", "UTF-8")), m_back(iconv_open("UTF-8", "CP932")) {}
    ~IconvCharacters() override {
        if (Opened(m_there)) iconv_close(m_there);
        if (Opened(m_back)) iconv_close(m_back);
    }
    IconvCharacters(const IconvCharacters&) = delete;
    IconvCharacters& operator=(const IconvCharacters&) = delete;

    bool ToCp932(const char* utf8, std::size_t size, std::string& cp932) override {
        return Opened(m_there) && ConvertOne(m_there, utf8, size, cp932);
    }
    bool ToUtf8(const std::string& cp932, std::string& utf8) override {
        return Opened(m_back) && ConvertOne(m_back, cp932.data(), cp932.size(), utf8);
    }

private:
    static bool Opened(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

    iconv_t m_there;
    iconv_t m_back;
};

} // namespace

std::string Cp932ToUtf8(const std::string& cp932) { return Convert("UTF-8", "CP932", cp932); }

std::string Utf8ToCp932(const std::string& utf8) {
    IconvCharacters system;
    return detail::WalkUtf8ToCp932(utf8, system);
}

bool IsValidCp932(const std::string& bytes) { return Converts("CP932", bytes); }

} // namespace platform

std::string J(const char* utf8) { return platform::Utf8ToCp932(utf8); }
