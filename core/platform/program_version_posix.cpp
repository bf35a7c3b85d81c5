#include "core/platform/program_version.h"

namespace platform {

std::string ProgramProductVersion() { return {}; }

} // namespace platform
