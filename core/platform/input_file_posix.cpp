#include "core/platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

InputFile::~InputFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool InputFile::Open(const std::string& path, std::uint64_t maxBytes) {
    // O_NONBLOCK: opening a pipe must not wait for a writer; the type is
    // checked on what was opened, so nothing can be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return Fail(err == ENOENT ? Refusal::Missing : Refusal::Unreadable, ReasonOfErrno(err));
    }
    m_fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Fail(Refusal::Unreadable, ReasonOfErrno(errno));
    if (!S_ISREG(st.st_mode))
        return Fail(Refusal::NotRegular, {S_ISDIR(st.st_mode) ? FileReason::Kind::Folder : FileReason::Kind::NotFile});
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return FailTooLarge(maxBytes);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_limit = maxBytes;
    return true;
}

long InputFile::ReadSome(void* buffer, std::size_t max) {
    ssize_t n;
    do {
        n = ::read(m_fd, buffer, max);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        Fail(Refusal::Unreadable, ReasonOfErrno(errno));
        return -1;
    }
    return static_cast<long>(n);
}

} // namespace platform
