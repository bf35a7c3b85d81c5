// Linked into every test program: the backups that bulk writes leave go below
// the build folder, never into the user's own state folder, however the
// program is started (tests that look at backups set a folder of their own).
#include <cstdlib>

namespace {

const bool kStateHomeSet = ::setenv("XDG_STATE_HOME", OVRA_TEST_STATE_HOME, 1) == 0;

} // namespace
