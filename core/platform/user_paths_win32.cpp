/*
 * Finds the per-user folders and the running program's path on Windows, giving the same results as
 * the POSIX side but ending folders with a backslash. The config and state folders take APPDATA or
 * LOCALAPPDATA when the variable holds an absolute path, else the shell's folder of that kind,
 * else ".". The desktop and documents folders come straight from the shell. Paths split after the
 * last '\', '/' or ':', so a drive-relative name such as "C:file" splits after the colon.
 */
#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "core/platform/user_paths.h"
#include "core/platform/win32_common.h"

namespace platform {
namespace {

std::string WithSeparator(std::string dir) {
    // Either separator counts as already ending the folder, so "C:/x/" is kept unchanged.
    if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
    return dir;
}

std::string ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // Any result other than S_OK gives "", which callers replace or pass on.
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return "";
    return win32::WideToUtf8(path);
}

// The variable the system sets for every logon (APPDATA, LOCALAPPDATA) when
// it names a full path, else the shell's folder of that kind.
std::string UserFolder(const wchar_t* variable, int csidl) {
    const wchar_t* value = _wgetenv(variable);
    const std::string fromEnvironment = value ? win32::WideToUtf8(value) : "";
    // A value counts only with a drive ("C:\...") or a leading backslash (a root or UNC path);
    // "C:" alone has size 2 and is passed over for the shell's folder.
    const bool absolute = fromEnvironment.size() > 2 && (fromEnvironment[1] == ':' || fromEnvironment[0] == '\\');
    std::string folder = absolute ? fromEnvironment : ShellFolder(csidl);
    return WithSeparator(folder.empty() ? std::string(".") : folder);
}

} // namespace

std::string ZelConfigDir() { return UserFolder(L"APPDATA", CSIDL_APPDATA) + "ZEL\\"; }

std::string ZelStateDir() { return UserFolder(L"LOCALAPPDATA", CSIDL_LOCAL_APPDATA) + "ZEL\\"; }

std::string PortFolder() { return ZelConfigDir() + "ports\\"; }

std::string DesktopFolder() { return WithSeparator(ShellFolder(CSIDL_DESKTOPDIRECTORY)); }

std::string DocumentsFolder() { return WithSeparator(ShellFolder(CSIDL_PERSONAL)); }

std::string ExecutablePath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return "";
        // A full buffer means the name was cut off, so the loop tries again with double the room:
        // 260, then 520, and so on.
        if (n < buf.size()) {
            buf.resize(n);
            return win32::WideToUtf8(buf);
        }
        buf.resize(buf.size() * 2);
    }
}

std::size_t FileNameStart(const std::string& path) {
    // Examples: "C:name.txt" gives 2, and "dir\a/b.txt" gives the index just after '/'.
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

std::string FolderOf(const std::string& path) {
    const std::size_t start = FileNameStart(path);
    return start == 0 ? std::string(".\\") : path.substr(0, start);
}

std::string ProgramFolder() { return FolderOf(ExecutablePath()); }

} // namespace platform
