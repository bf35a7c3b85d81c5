// Linked into every test program: the backups that bulk writes leave go below
// the build folder, never into the user's own state folder, however the
// program is started (tests that look at backups set a folder of their own).
#include "tests/state_home.h"

#include <cstdlib>

namespace {

const bool kStateHomeSet = ::setenv("XDG_STATE_HOME", OVRA_TEST_STATE_HOME, 1) == 0;

} // namespace

ScopedStateHome::ScopedStateHome(const std::string& path) {
    if (const char* old = std::getenv("XDG_STATE_HOME")) {
        m_had = true;
        m_old = old;
    }
    ::setenv("XDG_STATE_HOME", path.c_str(), 1);
}

ScopedStateHome::~ScopedStateHome() {
    if (m_had)
        ::setenv("XDG_STATE_HOME", m_old.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}
