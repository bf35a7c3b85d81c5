/*
 * Names one settings item and loads its value from the profile, using the item's default when the
 * profile has no entry. Unnamed items are never looked up.
 */
#include "core/settings/zel_data.h"

#include <utility>

#include "core/settings/profile.h"

void CZelData::Init(std::string section, std::string key, std::string defaultValue, const Profile& profile) {
    m_strSection = std::move(section);
    m_strKey = std::move(key);
    m_strDefault = std::move(defaultValue);
    Load(profile);
}

void CZelData::Load(const Profile& profile) {
    if (!IsNamed()) return;
    m_strValue = profile.GetString(m_strSection, m_strKey, m_strDefault);
}
