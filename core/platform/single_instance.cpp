#include "core/platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

bool AcquireSingleInstance(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        if (c == '/') c = '_';
    }
    std::string path;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
        path = std::string(runtime) + "/" + safe + ".lock";
    } else {
        path = "/tmp/" + safe + "-" + std::to_string(getuid()) + ".lock";
    }

    // O_CLOEXEC: a program started from here (a browser, a file manager) must
    // not keep holding the lock after we have ended.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Without a lock file nobody can be told apart; refusing to start
        // would lock the user out for good, so let this copy run.
        return true;
    }
    int r;
    do {
        r = flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        bool held = (errno == EWOULDBLOCK);
        close(fd);
        return !held;
    }
    // The descriptor stays open for the life of the process: closing it would
    // release the lock. The kernel drops it when the process ends, crash or not.
    return true;
}

} // namespace platform
