#pragma once
#include <string>

namespace platform {

// The program's paths (std::string, as every file call of the core takes
// them) beside the system's wide paths that a front gets from the system's
// own dialogs. On Windows a path is kept in the encoding the platform files
// give their wide calls; Linux has no wide paths of its own (UTF-8 both ways).
std::wstring WidePath(const std::string& path);
std::string PathFromWide(const std::wstring& wide);

} // namespace platform
