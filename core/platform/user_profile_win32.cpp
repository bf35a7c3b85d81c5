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
        // Text only, and an expandable string as it is stored.
        const DWORD kinds = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
        DWORD size = 0;
        if (RegGetValueA(m_program, section.c_str(), key.c_str(), kinds, nullptr, nullptr, &size) != ERROR_SUCCESS) {
            return false;
        }
        std::string text(size, '\0');
        if (RegGetValueA(m_program, section.c_str(), key.c_str(), kinds, nullptr, text.data(), &size) !=
            ERROR_SUCCESS) {
            return false;
        }
        value = text.substr(0, text.find('\0')); // the system adds the terminating zero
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
