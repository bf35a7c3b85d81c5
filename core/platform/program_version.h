#pragma once
#include <string>

namespace platform {

// The product version that the running program's own version resource
// carries (the first translation's ProductVersion); "" when the program has
// none or it cannot be read. Linux programs carry none.
std::string ProgramProductVersion();

} // namespace platform
