// The user profile's place in the XDG config folder (Linux; Windows keeps
// the profile in the registry).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/settings/profile.h"
#include "tests/support/helpers/files.h"

namespace {

TEST(SettingsStore, UserProfileLiesInTheXdgConfigFolder) {
    TempDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    const std::string path = settings::UserProfilePath("OvraWin");
    EXPECT_EQ(path, dir.Path() + "/ZEL/OvraWin.ini");

    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
