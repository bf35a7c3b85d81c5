/*
 * Looks at files through stat, which follows symbolic links, and tests permission with access.
 * SamePlace compares device and inode numbers.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/platform/file_status.h"

namespace platform {

FileStatus LookAtFile(const std::string& path) {
    FileStatus status;
    struct stat st {};
    // A failed stat leaves kind Missing whatever errno says, and only reason tells why.
    if (::stat(path.c_str(), &st) != 0) {
        status.reason = ReasonOfErrno(errno);
        return status;
    }
    if (S_ISREG(st.st_mode)) {
        status.kind = FileStatus::Kind::Regular;
        status.size = static_cast<std::uint64_t>(st.st_size);
    } else {
        status.kind = S_ISDIR(st.st_mode) ? FileStatus::Kind::Folder : FileStatus::Kind::Other;
    }
    // The access check runs for folders and devices too; a refusal records the reason but keeps
    // kind and size.
    status.readable = ::access(path.c_str(), R_OK) == 0;
    if (!status.readable) status.reason = ReasonOfErrno(errno);
    return status;
}

bool SamePlace(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CanMakeFilesIn(const std::string& folder) {
    struct stat st {};
    // Making a file needs both write and search permission on the folder.
    return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace platform
