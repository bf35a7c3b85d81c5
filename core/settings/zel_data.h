#pragma once
#include <string>

class Profile;

// One settings item on the PC: its value (the baseline the working value is
// compared with) and the profile section, key and default that name it.
// Section and key stay empty for the slots the PC does not name.
class CZelData {
public:
    // Stores the names and then loads the value from `profile`.
    void Init(std::string section, std::string key, std::string defaultValue, const Profile& profile);
    // m_strValue := the profile's value (or the default); does nothing for an
    // item without section or key.
    void Load(const Profile& profile);
    std::string GetValue() const { return m_strValue; }
    bool IsNamed() const { return !m_strSection.empty() && !m_strKey.empty(); }

    std::string m_strValue;
    std::string m_strSection;
    std::string m_strKey;
    std::string m_strDefault;
};
