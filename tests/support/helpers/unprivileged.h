#pragma once
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// File permissions mean nothing to root, and the build and test machines run
// as root. A check that depends on them runs as a throw-away user: a user id
// no account uses, taken on in a child process (no account needs to be
// created, and nothing is left behind). Run as any other user, the check
// simply runs in this process.
namespace unprivileged {

// A user and group id that no account of this machine has.
inline uid_t ThrowAwayId() {
    for (uid_t id = 61000; id < 61100; ++id)
        if (!getpwuid(id) && !getgrgid(id)) return id;
    return 0;
}

// True when checks run as root and must switch to the throw-away user.
inline bool MustSwitch() { return geteuid() == 0; }

// Runs `check` as the throw-away user (or in this process when we are not
// root): 1 when it held, 0 when not, -1 when the switch failed (the test
// is then skipped with that reason).
inline int Run(const std::function<bool()>& check) {
    if (!MustSwitch()) return check() ? 1 : 0;
    const uid_t id = ThrowAwayId();
    if (id == 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(id, id, id) != 0 || setresuid(id, id, id) != 0) _exit(2);
        _exit(check() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return -1;
    return WEXITSTATUS(status);
}

// Why a test is skipped when Run gives -1.
constexpr const char* kCannotSwitch = "cannot switch to a throw-away user id (setresuid failed)";

// Hands `path` to the throw-away user when checks switch to it.
inline void GiveTo(const std::string& path) {
    if (MustSwitch()) (void)chown(path.c_str(), ThrowAwayId(), ThrowAwayId());
}

} // namespace unprivileged
