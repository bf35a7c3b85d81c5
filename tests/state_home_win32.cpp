// Linked into every Windows test program: the backups that bulk writes leave
// go into a folder beside the test program, never into the user's own
// (tests that look at backups set a folder of their own).
#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/state_home.h"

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

ScopedStateHome::ScopedStateHome(const std::string& path) {
    if (const char* old = std::getenv("LOCALAPPDATA")) {
        m_had = true;
        m_old = old;
    }
    _putenv_s("LOCALAPPDATA", path.c_str());
}

// An empty value removes the variable.
ScopedStateHome::~ScopedStateHome() { _putenv_s("LOCALAPPDATA", m_had ? m_old.c_str() : ""); }
