#include "core/platform/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/platform/safe_file_system.h"
#include "core/platform/signal_cleanup.h"
#include "core/platform/user_paths.h"

namespace platform {

// The target is the file to replace, links already followed.
struct SafeFileWriter::State {
    int fd = -1;
    bool readableByOthers = false;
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

// A temporary file goes when a signal ends the process.
void RemoveTemporary(void* path) { ::unlink(static_cast<const char*>(path)); }

// --- Links on the way to the target ---

std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : folder.substr(0, slash);
}

// Follows `path` name by name as the system would, to the file a write
// reaches. Someone else's link could lead our data, or root's, anywhere (a
// link planted in a shared folder, or in a chain of links): every link the
// file name leads through must be this user's, every link among the folders
// this user's or root's (the system's own, such as /var/run). A link of our
// own to a file of our own is the user's choice. `viaLink` tells whether the
// file's own name led through a link.
bool FollowTrustedLinks(const std::string& path, std::string& resolved, bool& viaLink, FileReason& why) {
    const uid_t me = ::geteuid();
    std::string current;
    if (path.empty() || path[0] != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd) {
            why = ReasonOfErrno(errno);
            return false;
        }
        current = cwd;
        std::free(cwd);
    } else {
        current = "/";
    }
    std::vector<std::string> names; // still to walk, the last one first
    auto push = [&names](const std::string& text) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('/', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        names.insert(names.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    viaLink = false;
    int links = 0;
    while (!names.empty()) {
        const std::string name = names.back();
        names.pop_back();
        const bool last = names.empty();
        if (name == ".") continue;
        if (name == "..") {
            current = ParentOf(current);
            continue;
        }
        const std::string next = Joined(current, name);
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) {
            if (errno == ENOENT && last && !viaLink) { // a new file
                resolved = next;
                return true;
            }
            why = viaLink && errno == ENOENT ? FileReason(FileReason::Kind::DanglingLink) : ReasonOfErrno(errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            current = next;
            continue;
        }
        if (++links > 40) {
            why = {FileReason::Kind::TooManyLinks};
            return false;
        }
        if (last) {
            viaLink = true;
            if (st.st_uid != me) {
                why = {FileReason::Kind::OthersLink};
                return false;
            }
        } else if (st.st_uid != me && st.st_uid != 0) {
            why = {FileReason::Kind::OthersLink};
            return false;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            why = n < 0 ? ReasonOfErrno(errno) : FileReason(FileReason::Kind::ChangedLink);
            return false;
        }
        target.resize(static_cast<std::size_t>(n));
        if (!target.empty() && target[0] == '/') current = "/";
        // The last name of the link's target is the file's name now: a link
        // there counts as the first one did.
        push(target);
    }
    resolved = current;
    return true;
}

} // namespace

SafeFileWriter::SafeFileWriter() : m_state(std::make_unique<State>()) {}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

bool SafeFileWriter::TargetReadableByOthers() const { return m_state->readableByOthers; }

bool SafeFileWriter::Begin(const std::string& target, ExistingFile existing) {
    StartOver(existing);
    State& s = *m_state;
    s = State{};
    const uid_t me = ::geteuid();

    bool viaLink = false;
    FileReason why;
    if (!FollowTrustedLinks(target, m_target, viaLink, why)) return Fail(why);
    struct stat st {};
    const bool exists = ::lstat(m_target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return Fail(ReasonOfErrno(errno));
    if (exists && existing == ExistingFile::Keep) {
        m_targetExists = true;
        return Fail({FileReason::Kind::Exists});
    }
    if (exists && !S_ISREG(st.st_mode))
        return Fail({S_ISDIR(st.st_mode) ? FileReason::Kind::Folder : FileReason::Kind::NotFile});
    if (exists && viaLink && st.st_uid != me) return Fail({FileReason::Kind::OthersFile});

    const std::size_t nameStart = FileNameStart(m_target);
    std::string temp = m_target.substr(0, nameStart) + "." + m_target.substr(nameStart) + ".XXXXXX";
    // Blocked while the file is made and its cleanup registered: a signal
    // in between would leave it behind.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before);
    // mkstemp creates the file with mode 0600 whatever the umask.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    const int err = errno;
    if (fd >= 0) {
        m_tempPath = temp; // stays put until the cleanup is removed
        m_cleanup = AddSignalCleanup(RemoveTemporary, m_tempPath.data());
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) return Fail(ReasonOfErrno(err));
    s.fd = fd;
    if (exists) {
        // Ours or not, the file keeps who owns it where we may say so
        // (root may; a user may at least keep a group of their own).
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        ::fchmod(fd, st.st_mode & 07777);
        s.readableByOthers = st.st_uid != me || (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
    }
    return true;
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
    State& s = *m_state;
    if (m_failed || s.fd < 0) return false;
    if (WriteAll(s.fd, static_cast<const char*>(data), size)) return true;
    return Fail(ReasonOfErrno(errno));
}

namespace {

// Puts `from` under the name `to` only while nothing is there, in one step:
// renameat2 where the file system has it, else a second hard link (which
// fails on an existing name just the same) and the temporary name removed.
int RenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
#endif
    if (::link(from, to) != 0) return -1;
    ::unlink(from);
    return 0;
}

} // namespace

bool SafeFileWriter::Commit() {
    State& s = *m_state;
    if (s.fd < 0 || m_failed) {
        Abandon();
        return false;
    }
    bool ok = ::fsync(s.fd) == 0;
    if (!ok) m_reason = ReasonOfErrno(errno);
    if (::close(s.fd) != 0 && ok) {
        ok = false;
        m_reason = ReasonOfErrno(errno);
    }
    s.fd = -1;
    if (ok) {
        const int r = m_existing == ExistingFile::Keep ? RenameNoReplace(m_tempPath.c_str(), m_target.c_str())
                                                       : ::rename(m_tempPath.c_str(), m_target.c_str());
        if (r != 0) {
            ok = false;
            m_targetExists = errno == EEXIST;
            m_reason = ReasonOfErrno(errno);
        }
    }
    if (!ok) {
        m_failed = true;
        Abandon();
        return false;
    }
    ForgetTemporary();
    SyncFolder(FolderOf(m_target));
    return true;
}

void SafeFileWriter::Abandon() {
    State& s = *m_state;
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
    ForgetTemporary();
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool ReadableByOthers(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return st.st_uid != ::geteuid() || (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

} // namespace platform

namespace platform {
namespace {

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        if (end > start) names.push_back(folder.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

FolderCheck Refused(FolderCheck::Refusal refusal, const std::string& folder, const FileReason& reason = {}) {
    FolderCheck check;
    check.refusal = refusal;
    check.folder = folder;
    check.reason = reason;
    return check;
}

} // namespace

// Opens the folder at `path` and walks its last `ownLevels` names without
// following a link, checking (and with `make`, making and closing) each.
FolderCheck detail::WalkPrivateFolder(const std::string& path, int ownLevels, bool make) {
    using Refusal = FolderCheck::Refusal;
    const std::vector<std::string> names = FolderNames(path);
    const std::size_t ownFrom = names.size() > static_cast<std::size_t>(ownLevels) ? names.size() - ownLevels : 0;
    std::string current = !path.empty() && path[0] == '/' ? "/" : ".";
    auto join = [](const std::string& folder, const std::string& name) {
        return folder == "/" ? "/" + name : folder + "/" + name;
    };
    // The folders above ours are the user's affair (a link to another disk
    // is fine); missing ones are made closed to others, but never inside a
    // folder of another user (root run with another user's HOME would leave
    // folders there that the user cannot use). The one right above ours (the
    // state folder) must be the user's: another user could swap what is in it.
    // The system's own folders (root's) are trusted.
    const uid_t me = ::geteuid();
    const auto others = [me](const struct stat& st) { return st.st_uid != me && st.st_uid != 0; };
    for (std::size_t i = 0; i < ownFrom; ++i) {
        const std::string parent = current;
        current = join(current, names[i]);
        struct stat st {};
        const bool missing = ::lstat(current.c_str(), &st) != 0 && errno == ENOENT;
        if (make && missing && ::stat(parent.c_str(), &st) == 0 && others(st))
            return Refused(Refusal::OtherOwner, parent);
        if (i + 1 == ownFrom && !missing && ::stat(current.c_str(), &st) == 0 && others(st))
            return Refused(Refusal::OtherOwner, current);
        if (make && ::mkdir(current.c_str(), 0700) == 0) {
            const int fd = ::open(current.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                ::fchmod(fd, 0700); // a mask that takes the owner's bits too
                ::close(fd);
            }
        } else if (make && errno != EEXIST) {
            return Refused(Refusal::Failed, current, ReasonOfErrno(errno));
        }
    }
    int dir = ::open(current.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Refused(Refusal::Failed, current, ReasonOfErrno(errno));
    for (std::size_t i = ownFrom; i < names.size(); ++i) {
        current = join(current, names[i]);
        const char* name = names[i].c_str();
        bool made = make && ::mkdirat(dir, name, 0700) == 0;
        struct stat st {};
        if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int err = errno;
            ::close(dir);
            return Refused(Refusal::Failed, current, ReasonOfErrno(err));
        }
        Refusal refusal = Refusal::None;
        if (S_ISLNK(st.st_mode))
            refusal = Refusal::Link;
        else if (!S_ISDIR(st.st_mode))
            refusal = Refusal::NotFolder;
        else if (st.st_uid != me)
            refusal = Refusal::OtherOwner;
        const int next =
            refusal == Refusal::None ? ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
        const int err = errno;
        ::close(dir);
        if (refusal != Refusal::None) return Refused(refusal, current);
        if (next < 0) return Refused(err == ELOOP ? Refusal::Link : Refusal::Failed, current, ReasonOfErrno(err));
        dir = next;
        // The folder opened is the one looked at, not one put in its place.
        struct stat opened {};
        if (::fstat(dir, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino ||
            opened.st_uid != me) {
            ::close(dir);
            return Refused(Refusal::OtherOwner, current);
        }
        if (make && (made || (opened.st_mode & 077) != 0)) ::fchmod(dir, 0700);
    }
    ::close(dir);
    return {};
}

OwnFile CheckOwnFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return OwnFile::NotRegular;
    if (st.st_uid != ::geteuid()) return OwnFile::OtherOwner;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 ? OwnFile::Own : OwnFile::WritableByOthers;
}

} // namespace platform
