#pragma once
#include <string>

// The user's state folder (where the backups of the settings table go) set
// to `path` for the lifetime of the object: XDG_STATE_HOME on Linux,
// LOCALAPPDATA on Windows (state_home.cpp, state_home_win32.cpp).
class ScopedStateHome {
public:
    explicit ScopedStateHome(const std::string& path);
    ~ScopedStateHome();
    ScopedStateHome(const ScopedStateHome&) = delete;
    ScopedStateHome& operator=(const ScopedStateHome&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};
