#include "core/settings/profile.h"

#include <utility>

#include "core/platform/user_paths.h"

IniFileProfile::IniFileProfile(std::string path) : m_path(std::move(path)) {
    m_readable = m_file.Load(m_path, &m_error);
}

std::string IniFileProfile::GetString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    return m_file.GetString(section, key, defaultValue);
}

namespace settings {

std::string UserProfilePath(const std::string& appName) { return platform::ZelConfigDir() + appName + ".ini"; }

} // namespace settings
