#include <windows.h>

#include <string>

#include "core/platform/single_instance.h"
#include "core/platform/win32_common.h"

namespace platform {

// A named mutex in the session's own namespace ("Local\"), so another user
// logged on beside this one can neither hold nor see it. The handle stays
// open for the life of the process; the system closes it at the end, crash
// or not.
bool AcquireSingleInstance(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        if (c == '\\') c = '_';
    }
    HANDLE mutex = CreateMutexW(nullptr, FALSE, win32::Utf8ToWide("Local\\ZEL-" + safe).c_str());
    // Without the mutex nobody can be told apart: this copy runs, as the
    // Linux build does when it has no lock file.
    if (!mutex) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

} // namespace platform
