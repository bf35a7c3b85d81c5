#include <windows.h>

#include <string>

#include "core/platform/codepage.h"
#include "core/platform/user_profile.h"
#include "core/platform/win32_common.h"

namespace platform {
namespace {

class RegistryProfile : public SystemProfile {
public:
    explicit RegistryProfile(HKEY program) : m_program(program) {}
    ~RegistryProfile() override { RegCloseKey(m_program); }
    RegistryProfile(const RegistryProfile&) = delete;
    RegistryProfile& operator=(const RegistryProfile&) = delete;

    bool GetString(const std::string& section, const std::string& key, std::string& value) const override {
        // Text only, and an expandable string as it is stored. Names and
        // values are CP932 here, UTF-16 in the registry: converted on the
        // way, never through the system's code page.
        const DWORD kinds = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
        const std::wstring wideSection = Wide(section), wideKey = Wide(key);
        DWORD size = 0;
        if (RegGetValueW(m_program, wideSection.c_str(), wideKey.c_str(), kinds, nullptr, nullptr, &size) !=
            ERROR_SUCCESS) {
            return false;
        }
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        if (RegGetValueW(m_program, wideSection.c_str(), wideKey.c_str(), kinds, nullptr, text.data(), &size) !=
            ERROR_SUCCESS) {
            return false;
        }
        text.resize(text.find(L'\0')); // the system adds the terminating zero
        value = Utf8ToCp932(win32::WideToUtf8(text));
        return true;
    }

private:
    static std::wstring Wide(const std::string& cp932) { return win32::Utf8ToWide(Cp932ToUtf8(cp932)); }

    HKEY m_program;
};

// A profile of a program that has never stored anything: every read gives
// the default.
class NoEntries : public SystemProfile {
public:
    bool GetString(const std::string&, const std::string&, std::string&) const override { return false; }
};

} // namespace

std::unique_ptr<SystemProfile> OpenSystemProfile(const std::string& program) {
    HKEY key = nullptr;
    const std::wstring path = win32::Utf8ToWide("Software\\ZEL\\" + program);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::make_unique<NoEntries>();
    }
    return std::make_unique<RegistryProfile>(key);
}

} // namespace platform
