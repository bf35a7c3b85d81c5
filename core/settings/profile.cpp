/*
 * Supplies the Profile sources the program reads its per-user settings from. OpenUserProfile uses
 * the system's own store when platform::OpenSystemProfile returns one. Otherwise it falls back to
 * an INI file, read once through PrivateProfileFile, at the user path.
 */
#include "core/settings/profile.h"

#include <utility>

#include "core/platform/user_paths.h"
#include "core/platform/user_profile.h"

namespace {

class SystemStoreProfile : public Profile {
public:
    explicit SystemStoreProfile(std::unique_ptr<platform::SystemProfile> store) : m_store(std::move(store)) {}
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override {
        std::string value;
        // Any failed lookup in the store gives the caller's default.
        return m_store->GetString(section, key, value) ? value : defaultValue;
    }

private:
    std::unique_ptr<platform::SystemProfile> m_store;
};

} // namespace

IniFileProfile::IniFileProfile(std::string path) : m_path(std::move(path)) {
    // A failed load leaves an empty document. Reads then give defaults, and Readable() and
    // Reason() report the failure.
    m_readable = m_file.Load(m_path, &m_reason);
}

std::string IniFileProfile::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    return m_file.GetString(section, key, defaultValue);
}

namespace settings {

std::string UserProfilePath(const std::string& appName) { return platform::ZelConfigDir() + appName + ".ini"; }

std::unique_ptr<Profile> OpenUserProfile(const std::string& appName) {
    // A null store means the system has none, so the file at UserProfilePath is used instead.
    if (auto store = platform::OpenSystemProfile(appName))
        return std::make_unique<SystemStoreProfile>(std::move(store));
    return std::make_unique<IniFileProfile>(UserProfilePath(appName));
}

} // namespace settings
