#pragma once
#include <string>

namespace platform {

// The program's paths (UTF-8 std::string, as every file call of the core
// takes them) beside the wide paths of the system's own dialogs. On Windows
// WidePath also lifts the length limit as the platform files do (see
// win32_common.h); on Linux wchar_t holds a whole code point.
std::wstring WidePath(const std::string& path);
std::string PathFromWide(const std::wstring& wide);

} // namespace platform
