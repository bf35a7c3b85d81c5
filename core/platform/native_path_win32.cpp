/*
 * Hands both conversions to the win32 helpers.
 */
#include "core/platform/native_path.h"

#include "core/platform/win32_common.h"

namespace platform {

std::wstring WidePath(const std::string& path) { return win32::WidePath(path); }

std::string PathFromWide(const std::wstring& wide) { return win32::NarrowPath(wide); }

} // namespace platform
