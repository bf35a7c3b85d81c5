#pragma once
#include <memory>
#include <string>

namespace platform {

// The system's own per-user store of a program's settings, only ever read.
// On Windows it is the registry: section S of program P is the key
// HKEY_CURRENT_USER\Software\ZEL\P\S, each entry a string value there.
// Linux has no such store: the profile is a settings file there, and
// OpenSystemProfile gives null.
class SystemProfile {
public:
    virtual ~SystemProfile() = default;
    // The entry's text (CP932 bytes, as stored); false when the section or
    // the entry is missing or holds no text.
    virtual bool GetString(const std::string& section, const std::string& key, std::string& value) const = 0;
};

std::unique_ptr<SystemProfile> OpenSystemProfile(const std::string& program);

} // namespace platform
