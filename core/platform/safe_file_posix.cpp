#include "core/platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/platform/user_paths.h"

namespace platform {

struct SafeFileWriter::State {
    std::string target;   // the file to replace (a link already followed)
    std::string tempPath; // "" when no temporary file exists
    int fd = -1;
    bool failed = false;
    bool readableByOthers = false;
    std::string error;
};

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename itself is only durable once the folder's entry is on disk too.
void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

} // namespace

SafeFileWriter::SafeFileWriter() : m_state(std::make_unique<State>()) {}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

const std::string& SafeFileWriter::Error() const { return m_state->error; }

bool SafeFileWriter::TargetReadableByOthers() const { return m_state->readableByOthers; }

bool SafeFileWriter::Begin(const std::string& target) {
    Abandon();
    State& s = *m_state;
    s = State{};
    auto refuse = [&s](std::string why) {
        s.error = std::move(why);
        s.failed = true;
        return false;
    };
    const uid_t me = ::geteuid();
    s.target = target;

    struct stat st {};
    bool exists = ::lstat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return refuse(std::strerror(errno));
    if (exists && S_ISLNK(st.st_mode)) {
        // Someone else's link could lead our data, or root's, anywhere
        // (a link planted in a shared folder); a link of our own to a file
        // of our own is the user's choice.
        if (st.st_uid != me) return refuse("a symbolic link that belongs to another user");
        if (::stat(target.c_str(), &st) != 0) return refuse("a symbolic link that leads to no file");
        if (st.st_uid != me) return refuse("a symbolic link to a file that belongs to another user");
        char resolved[PATH_MAX];
        if (!::realpath(target.c_str(), resolved)) return refuse(std::strerror(errno));
        s.target = resolved;
    }
    if (exists && !S_ISREG(st.st_mode)) return refuse("not a regular file");

    const std::size_t nameStart = FileNameStart(s.target);
    std::string temp = s.target.substr(0, nameStart) + "." + s.target.substr(nameStart) + ".XXXXXX";
    // mkstemp creates the file with mode 0600 whatever the umask.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    s.fd = fd;
    s.tempPath = temp;
    if (exists) {
        // Ours or not, the file keeps who owns it where we may say so
        // (root may; a user may at least keep a group of their own).
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
        s.readableByOthers = (st.st_mode & S_IROTH) != 0;
    }
    return true;
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
    State& s = *m_state;
    if (s.failed || s.fd < 0) return false;
    if (WriteAll(s.fd, static_cast<const char*>(data), size)) return true;
    s.error = std::strerror(errno);
    s.failed = true;
    return false;
}

bool SafeFileWriter::Commit() {
    State& s = *m_state;
    if (s.fd < 0 || s.failed) {
        Abandon();
        return false;
    }
    bool ok = ::fsync(s.fd) == 0;
    if (!ok) s.error = std::strerror(errno);
    if (::close(s.fd) != 0 && ok) {
        ok = false;
        s.error = std::strerror(errno);
    }
    s.fd = -1;
    if (ok && ::rename(s.tempPath.c_str(), s.target.c_str()) != 0) {
        ok = false;
        s.error = std::strerror(errno);
    }
    if (!ok) {
        s.failed = true;
        Abandon();
        return false;
    }
    s.tempPath.clear();
    SyncFolder(FolderOf(s.target));
    return true;
}

void SafeFileWriter::Abandon() {
    State& s = *m_state;
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    if (!s.tempPath.empty()) ::unlink(s.tempPath.c_str());
    s.tempPath.clear();
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace platform
