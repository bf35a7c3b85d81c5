#include "core/platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// A folder no other user can put anything into or take anything out of: a
// real folder (not a link to one) of our own, closed to group and others.
// Another user could otherwise hold our lock, or swap the lock file.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it is such a folder, else one of our own in /tmp;
// "" when neither can be had.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) return runtime;
    const std::string own = "/tmp/ovra-" + std::to_string(::geteuid());
    ::mkdir(own.c_str(), 0700); // or there already: checked below
    return IsPrivateFolder(own) ? own : std::string();
}

} // namespace

bool AcquireSingleInstance(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        if (c == '/') c = '_';
    }
    // Without a lock file nobody can be told apart; refusing to start would
    // lock the user out for good, so in that case this copy runs.
    const std::string folder = LockFolder();
    if (folder.empty()) return true;

    // O_CLOEXEC: a program started from here (a browser, a file manager) must
    // not keep holding the lock after we have ended.
    const std::string path = folder + "/" + safe + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return true;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return true;
    }
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        bool held = (errno == EWOULDBLOCK);
        ::close(fd);
        return !held;
    }
    // The descriptor stays open for the life of the process: closing it would
    // release the lock. The kernel drops it when the process ends, crash or not.
    return true;
}

} // namespace platform
