#pragma once
#include <string>

namespace platform {

// A system-wide "is another copy running?" test keyed by a name (the
// executable's base name). The lock is held until the process ends.
// Returns false when another process already holds it.
bool AcquireSingleInstance(const std::string& name);

} // namespace platform
