#include <windows.h>

#include <string>

#include "core/platform/codepage.h"
#include "core/platform/codepage_one_way.h"
#include "core/platform/win32_common.h"

namespace platform {
namespace {

constexpr UINT kCp932 = 932;

// Single bytes the system's table gives private-use characters that no
// device text holds; they do not convert, as in the Linux build.
bool IsUnassignedByte(unsigned char c) { return c == 0x80 || c == 0xA0 || c >= 0xFD; }

// UTF-16 of `size` bytes in `codePage`; false when they are not well formed.
bool ToWide(UINT codePage, const char* bytes, int size, std::wstring& wide) {
    wide.clear();
    if (size == 0) return true;
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, size, wide.data(), n) == n;
}

// One character's CP932 bytes; false when CP932 has no such character
// (never a look-alike: a value must not change behind the user's back).
bool WideToCp932(const std::wstring& wide, std::string& out) {
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int n =
        WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return false;
    out.assign(static_cast<std::size_t>(n), '\0');
    return WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), n, nullptr, &usedDefault) ==
               n &&
           !usedDefault;
}

// The system's table in both directions; WC_NO_BEST_FIT_CHARS keeps it
// from giving a look-alike.
class WindowsCharacters final : public detail::Cp932Characters {
public:
    bool ToCp932(const char* utf8, std::size_t size, std::string& cp932) override {
        std::wstring wide;
        return ToWide(CP_UTF8, utf8, static_cast<int>(size), wide) && WideToCp932(wide, cp932);
    }
    bool ToUtf8(const std::string& cp932, std::string& utf8) override {
        std::wstring wide;
        if (!ToWide(kCp932, cp932.data(), static_cast<int>(cp932.size()), wide)) return false;
        utf8 = win32::WideToUtf8(wide);
        return true;
    }
};

} // namespace

// Character by character, so that a byte that does not convert becomes one
// '?' and the rest still converts, as in the Linux build.
std::string Cp932ToUtf8(const std::string& cp932) {
    std::string out;
    std::wstring wide;
    for (std::size_t i = 0; i < cp932.size();) {
        const auto c = static_cast<unsigned char>(cp932[i]);
        const std::size_t length = IsCp932LeadByte(c) && i + 1 < cp932.size() ? 2 : 1;
        if (!IsUnassignedByte(c) && ToWide(kCp932, cp932.data() + i, static_cast<int>(length), wide) && !wide.empty()) {
            out += win32::WideToUtf8(wide);
            i += length;
        } else {
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

std::string Utf8ToCp932(const std::string& utf8) {
    WindowsCharacters system;
    return detail::WalkUtf8ToCp932(utf8, system);
}

bool IsValidCp932(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsUnassignedByte(c)) return false;
        const std::size_t length = IsCp932LeadByte(c) ? 2 : 1;
        std::wstring wide;
        if (i + length > bytes.size() || !ToWide(kCp932, bytes.data() + i, static_cast<int>(length), wide)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace platform

std::string J(const char* utf8) { return platform::Utf8ToCp932(utf8); }
