/*
 * Linux programs carry no version resource, so there is never a version to give.
 */
#include "core/platform/program_version.h"

namespace platform {

std::optional<std::string> ProgramProductVersion() { return std::nullopt; }

} // namespace platform
