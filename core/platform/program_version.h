#pragma once
#include <optional>
#include <string>

namespace platform {

// The product version that the running program's own version resource
// carries (its first translation's ProductVersion): "" when the program has
// no such resource or it cannot be read; nullopt on a system whose programs
// carry no version resources (Linux), where the build says the version.
std::optional<std::string> ProgramProductVersion();

} // namespace platform
