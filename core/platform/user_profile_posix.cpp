#include "core/platform/user_profile.h"

namespace platform {

// The per-user profile is a settings file on Linux, read by the settings layer.
std::unique_ptr<SystemProfile> OpenSystemProfile(const std::string&) { return nullptr; }

} // namespace platform
