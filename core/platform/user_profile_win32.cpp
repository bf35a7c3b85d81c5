#include <windows.h>

#include <string>

#include "core/platform/user_profile.h"

namespace platform {
namespace {

class RegistryProfile : public SystemProfile {
public:
    explicit RegistryProfile(HKEY program) : m_program(program) {}
    ~RegistryProfile() override { RegCloseKey(m_program); }
    RegistryProfile(const RegistryProfile&) = delete;
    RegistryProfile& operator=(const RegistryProfile&) = delete;

    bool GetString(const std::string& section, const std::string& key, std::string& value) const override {
        HKEY sectionKey = nullptr;
        if (RegOpenKeyExA(m_program, section.c_str(), 0, KEY_QUERY_VALUE, &sectionKey) != ERROR_SUCCESS) return false;
        DWORD type = 0;
        DWORD size = 0;
        bool ok = false;
        std::string text;
        if (RegQueryValueExA(sectionKey, key.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ)) {
            // A value that grows between the two calls is asked for again.
            for (int tries = 0; tries < 4; ++tries) {
                text.assign(size + 1, '\0');
                DWORD got = size;
                const LONG r = RegQueryValueExA(sectionKey, key.c_str(), nullptr, &type,
                                                reinterpret_cast<BYTE*>(text.data()), &got);
                if (r == ERROR_MORE_DATA) {
                    size = got;
                    continue;
                }
                ok = r == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ);
                text.resize(got);
                break;
            }
        }
        RegCloseKey(sectionKey);
        if (!ok) return false;
        // The stored text may or may not carry its terminating zero.
        const std::size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        value = text;
        return true;
    }

private:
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
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\ZEL\\" + program).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::make_unique<NoEntries>();
    }
    return std::make_unique<RegistryProfile>(key);
}

} // namespace platform
