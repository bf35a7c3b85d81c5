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

// The variable in UTF-8, as the program's paths are (the system keeps it in
// UTF-16; the narrow calls would go through its code page).
std::wstring Wide(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                             wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

} // namespace

ScopedStateHome::ScopedStateHome(const std::string& path) {
    if (const wchar_t* old = _wgetenv(L"LOCALAPPDATA")) {
        m_had = true;
        const std::wstring wide = old;
        m_old.resize(wide.size() * 3);
        m_old.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                                  m_old.data(), static_cast<int>(m_old.size()),
                                                                  nullptr, nullptr)));
    }
    _wputenv_s(L"LOCALAPPDATA", Wide(path).c_str());
}

// An empty value removes the variable.
ScopedStateHome::~ScopedStateHome() { _wputenv_s(L"LOCALAPPDATA", Wide(m_had ? m_old : "").c_str()); }
