/*
 * Finds the running program's path and reads its version resource. It then looks up the first
 * translation and returns that translation's ProductVersion string. Each step that fails gives "".
 */
#include "core/platform/program_version.h"

#include <cstdio>
#include <vector>

#include "core/platform/win32_common.h"

namespace platform {

std::optional<std::string> ProgramProductVersion() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::string();
        // A result equal to the buffer size means the path was cut short, so the buffer is doubled
        // and the call tried again.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return std::string();
    std::vector<unsigned char> info(size);
    if (!GetFileVersionInfoW(path.c_str(), handle, size, info.data())) return std::string();
    // Only the first translation is read.
    struct Translation {
        WORD language, codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    // A table shorter than one entry holds no translation to use.
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation))
        return std::string();
    wchar_t query[64];
    // The key names the translation by its language and code page in four hex digits each:
    // language 0x0409 with code page 0x04b0 gives "040904b0".
    swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion", translations->language,
             translations->codePage);
    wchar_t* text = nullptr;
    if (!VerQueryValueW(info.data(), query, reinterpret_cast<void**>(&text), &length) || !text) return std::string();
    return win32::WideToUtf8(text);
}

} // namespace platform
