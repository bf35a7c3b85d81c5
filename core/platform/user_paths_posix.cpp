#include "core/platform/user_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir;
    return "/";
}

// $XDG_CONFIG_HOME when it is an absolute path (relative values are ignored,
// as the XDG rules ask), else ~/.config.
std::string ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    return WithSlash(HomeDir()) + ".config";
}

// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
std::string StateHome() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    return WithSlash(HomeDir()) + ".local/state";
}

// A folder entry (XDG_DESKTOP_DIR, XDG_DOCUMENTS_DIR) from user-dirs.dirs:
// a shell-quoted "$HOME/..." or an absolute path, one assignment per line.
// "" when absent or malformed.
std::string XdgUserDir(const std::string& home, const std::string& variable) {
    const std::string assignment = variable + "=";
    std::ifstream in(WithSlash(ConfigHome()) + "user-dirs.dirs");
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, assignment.size(), assignment) != 0) continue;
        i += assignment.size();
        if (i >= line.size() || line[i] != '"') continue;
        std::string value;
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            char c = line[i];
            if (c == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (c == '"') {
                closed = true;
                break;
            } else {
                value += c;
            }
        }
        if (!closed) continue;
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;
        }
        found = value; // the last assignment wins, as in the shell
    }
    return found;
}

// The user's folder named by `variable` in user-dirs.dirs, else
// ~/`fallback`, else home. An entry naming a folder that is not there falls
// through, so the file dialogs never start in a missing folder.
std::string UserFolder(const std::string& variable, const std::string& fallback) {
    const std::string home = HomeDir();
    std::string xdg = XdgUserDir(home, variable);
    if (!xdg.empty() && IsDirectory(xdg)) return WithSlash(xdg);
    std::string folder = WithSlash(home) + fallback;
    if (IsDirectory(folder)) return WithSlash(folder);
    return WithSlash(home);
}

} // namespace

std::string ZelConfigDir() { return WithSlash(ConfigHome()) + "ZEL/"; }

std::string ZelStateDir() { return WithSlash(StateHome()) + "ZEL/"; }

std::string PortFolder() { return ZelConfigDir() + "ports/"; }

std::string DesktopFolder() { return UserFolder("XDG_DESKTOP_DIR", "Desktop"); }

std::string DocumentsFolder() { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }

std::string ExecutablePath() {
    std::string buf(256, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "";
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::size_t FileNameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& path) {
    const std::size_t start = FileNameStart(path);
    return start == 0 ? std::string("./") : path.substr(0, start);
}

std::string ProgramFolder() { return FolderOf(ExecutablePath()); }

} // namespace platform
