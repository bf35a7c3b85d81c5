#pragma once
#include <memory>
#include <string>

#include "core/settings/private_profile.h"

// Where item values are read from on the PC: a store of strings addressed by
// section and key (CP932). Reading a missing entry gives the caller's default.
class Profile {
public:
    virtual ~Profile() = default;
    virtual std::string GetString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const = 0;
};

// A profile with no entries: every read gives the default.
class EmptyProfile : public Profile {
public:
    std::string GetString(const std::string&, const std::string&, const std::string& defaultValue) const override {
        return defaultValue;
    }
};

// An INI file read with the private-profile rules. The file is read once,
// when the object is built; a missing file reads as empty.
class IniFileProfile : public Profile {
public:
    explicit IniFileProfile(std::string path);
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override;

    const std::string& Path() const { return m_path; }
    // False when the file exists but could not be read (Reason() says why);
    // every read then gives the default.
    bool Readable() const { return m_readable; }
    bool Exists() const { return m_file.Exists(); }
    const platform::FileReason& Reason() const { return m_reason; }
    // See PrivateProfileFile::UnstorableCharacter.
    std::string UnstorableCharacter(const std::string& section, const std::string& key) const {
        return m_file.UnstorableCharacter(section, key);
    }

private:
    std::string m_path;
    settings::PrivateProfileFile m_file;
    bool m_readable = true;
    platform::FileReason m_reason;
};

namespace settings {

// The per-user profile file of the program on Linux:
// $XDG_CONFIG_HOME/ZEL/<appName>.ini ($HOME/.config/ZEL/... when unset).
// `appName` is the executable's base name.
std::string UserProfilePath(const std::string& appName);

// The per-user profile of the program, only ever read; a missing entry gives
// the default. The system's own store where it has one (the registry key
// HKEY_CURRENT_USER\Software\ZEL\<appName> on Windows), else the file
// UserProfilePath(appName).
std::unique_ptr<Profile> OpenUserProfile(const std::string& appName);

} // namespace settings
