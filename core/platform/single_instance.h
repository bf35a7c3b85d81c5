#pragma once
#include <string>

namespace platform {

// A per-user "is another copy running?" test keyed by a name (the
// executable's base name). The lock file lies in a folder only this user can
// reach ($XDG_RUNTIME_DIR, else a 0700 folder of our own in /tmp), so no
// other user can hold it. The lock is held until the process ends.
// Returns false when another process already holds it.
bool AcquireSingleInstance(const std::string& name);

} // namespace platform
