// Linked into every Windows test program: the backups that bulk writes leave
// go into a folder beside the test program, never into the user's own.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

bool SetStateHome() {
    char exe[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe, n);
    folder = folder.substr(0, folder.find_last_of("\\/") + 1) + "state";
    return _putenv_s("LOCALAPPDATA", folder.c_str()) == 0;
}

const bool kStateHomeSet = SetStateHome();

} // namespace
