#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/platform/com_names.h"
#include "core/platform/serial_line.h"
#include "core/platform/signal_cleanup.h"
#include "core/platform/terminal.h"

namespace platform {
namespace {

using Steady = std::chrono::steady_clock;

int MsLeft(Steady::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A write held by the device (busy, flow control) looks this often whether
// Ctrl-C, SIGTERM or SIGHUP has come (terminal.h): the operation stops then,
// not when the write's own limit runs out.
constexpr int kInterruptCheckMs = 200;

// poll() for input, riding out signals: the number of descriptors with
// input or a hang-up, 0 on timeout, -1 when poll() itself fails.
int PollInput(pollfd* fds, std::size_t count, int timeoutMs) {
    if (timeoutMs < 0) timeoutMs = 0;
    const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (std::size_t i = 0; i < count; ++i) fds[i].events = POLLIN;
        int r = poll(fds, static_cast<nfds_t>(count), timeoutMs);
        if (r >= 0) return r;
        if (errno != EINTR) return -1;
        timeoutMs = MsLeft(deadline);
    }
}

// Pseudo-terminal slaves (Unix 98 majors 136..143).
bool IsPseudoTerminal(const struct stat& st) {
    const unsigned m = major(st.st_rdev);
    return S_ISCHR(st.st_mode) && m >= 136 && m <= 143;
}

// Their writes land in the peer's buffer at once and there is no line to drain.
bool IsPseudoTerminal(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && IsPseudoTerminal(st);
}

class PosixLine : public SerialLine {
public:
    PosixLine(int fd, const termios& saved)
        : m_fd(fd), m_saved(saved), m_pty(IsPseudoTerminal(fd)), m_cleanup(AddSignalCleanup(RestoreOnSignal, this)) {}

    ~PosixLine() override {
        RemoveSignalCleanup(m_cleanup);
        // On a real line, bytes still queued here come from a write that gave
        // up: the line is not taking them, and close() would wait up to 30 s
        // for them. On a pseudo-terminal the flush would throw away what the
        // far end has not read yet.
        if (!m_pty) tcflush(m_fd, TCOFLUSH);
        tcsetattr(m_fd, TCSANOW, &m_saved);
        // The mode belongs to the terminal, not to this descriptor: left set,
        // it would keep the next opener out (our own next discovery too).
        ioctl(m_fd, TIOCNXCL);
        flock(m_fd, LOCK_UN);
        close(m_fd);
    }

    bool Configure() override {
        termios t{};
        if (tcgetattr(m_fd, &t) != 0) return false;
        // Raw bytes both ways: the fax image and the system log are binary, so
        // no byte may be translated or taken as a control character. That
        // includes the software flow control bytes, which the terminal layer
        // (not the driver) switches on by default. Hardware flow control
        // stays as the driver has it.
        t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                            IXANY | INPCK);
        t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
        t.c_cflag |= CS8 | CREAD | CLOCAL;
        // Reads return at once with what is queued.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        if (cfsetispeed(&t, B115200) != 0 || cfsetospeed(&t, B115200) != 0) return false;
        return tcsetattr(m_fd, TCSANOW, &t) == 0;
    }

    long QueuedBytes() override {
        int n = 0;
        if (ioctl(m_fd, FIONREAD, &n) != 0) return -1;
        if (n > 0) return n;
        return HungUp() ? -1 : 0;
    }

    long Read(void* buffer, std::size_t max) override {
        if (max == 0) return 0;
        ssize_t n = read(m_fd, buffer, max);
        if (n > 0) return static_cast<long>(n);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
        if (n < 0) return -1;
        // Zero is "nothing queued" in raw mode, and also what a hung-up line gives.
        return HungUp() ? -1 : 0;
    }

    long Write(const void* data, std::size_t size, int timeoutMs) override {
        const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
        const char* p = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = write(m_fd, p + done, size - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return done > 0 ? static_cast<long>(done) : -1;
            int left = MsLeft(deadline);
            if (left == 0 || InterruptRequested()) break;
            pollfd pfd{m_fd, POLLOUT, 0};
            int r = poll(&pfd, 1, std::min(left, kInterruptCheckMs));
            if (r < 0 && errno != EINTR) break;
            if (r > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(pfd.revents & POLLOUT)) {
                return done > 0 ? static_cast<long>(done) : -1;
            }
        }
        // Bytes still in the driver when the limit ran out were not taken.
        if (!m_pty && done > 0) done -= std::min(done, Drain(deadline));
        return static_cast<long>(done);
    }

    bool WaitForInput(int timeoutMs) override {
        pollfd pfd{m_fd, POLLIN, 0};
        // A byte, or POLLHUP/POLLERR (the line is gone); a broken descriptor
        // is a line gone too.
        return PollInput(&pfd, 1, timeoutMs) != 0;
    }

    int Fd() const { return m_fd; }

private:
    bool HungUp() {
        pollfd pfd{m_fd, POLLIN, 0};
        return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
    }

    // tcdrain with a limit: a finished write means the bytes have left the
    // PC, as the device's answers are sometimes looked for without a wait
    // (the firmware transfer). A line held up by flow control must not hold
    // the caller beyond the write limit. Returns the bytes still waiting.
    std::size_t Drain(Steady::time_point deadline) {
        for (;;) {
            int queued = 0;
            if (ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return 0;
            int left = MsLeft(deadline);
            if (left == 0 || InterruptRequested()) return static_cast<std::size_t>(queued);
            // About 87 us per byte at 115200 baud 8N1; at least 1 ms per look.
            int wait = queued / 11 + 1;
            timespec ts{0, static_cast<long>(wait < left ? wait : left) * 1000000L};
            nanosleep(&ts, nullptr);
        }
    }

    // A signal that ends the process with the line open: the exclusive mode
    // would outlive it (the lock and the descriptor go with the process).
    static void RestoreOnSignal(void* data) {
        const auto* line = static_cast<const PosixLine*>(data);
        tcsetattr(line->m_fd, TCSANOW, &line->m_saved);
        ioctl(line->m_fd, TIOCNXCL);
    }

    int m_fd;
    termios m_saved;
    bool m_pty;
    int m_cleanup; // the signal cleanup's slot
};

OpenError ErrorFromErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR: return OpenError::Missing;
    case EACCES:
    case EPERM: return OpenError::PermissionDenied;
    case EBUSY: return OpenError::Busy;
    default: return OpenError::Other;
    }
}

// The lock folder of the serial programs that keep to the old UUCP rule.
constexpr const char* kSystemLockFolder = "/var/lock";

// The process id in a lock file: ten ASCII digits as most programs write it,
// or a binary int as the oldest ones did. 0 when there is none. Only a
// regular file is read: a link planted in the shared lock folder is never
// followed, and a pipe or a device there is never read from.
pid_t LockFilePid(const std::string& lockPath) {
    struct stat named {};
    if (lstat(lockPath.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return 0; // not even opened
    const int fd = open(lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    // Still the file looked at, not one put in its place since.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != named.st_ino || st.st_dev != named.st_dev) {
        close(fd);
        return 0;
    }
    char text[32] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    // Text is a number with nothing but blanks after it. Anything else of
    // four bytes is the binary form, whose first byte may well look like a
    // digit (process 2613 is "5\n\0\0"), so a digit alone decides nothing.
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    const char* const last = text + n;
    const char* rest = end;
    while (rest < last && std::isspace(static_cast<unsigned char>(*rest))) ++rest;
    if (end != text && rest == last) return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
    if (n == sizeof(std::int32_t)) {
        std::int32_t binary = 0;
        std::memcpy(&binary, text, sizeof binary);
        return binary > 0 ? binary : 0;
    }
    return 0;
}

bool ProcessAlive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when a lock file for the device names a process that still runs.
// A COM link is looked up under the device it leads to as well.
bool HeldByLockFile(const std::string& lockFolder, const std::string& path) {
    std::vector<std::string> names{BaseName(path)};
    if (char* real = realpath(path.c_str(), nullptr)) {
        if (BaseName(real) != names[0]) names.push_back(BaseName(real));
        std::free(real);
    }
    for (const auto& name : names) {
        const pid_t pid = LockFilePid(lockFolder + "/LCK.." + name);
        if (pid > 0 && pid != getpid() && ProcessAlive(pid)) return true;
    }
    return false;
}

// A character device of the terminal class (a serial port, a USB modem, a
// pseudo-terminal). Told from the device numbers, without opening it: an
// open alone can start some devices (a watchdog) or block on others.
bool IsTerminalDevice(const struct stat& st) {
    if (!S_ISCHR(st.st_mode)) return false;
    if (IsPseudoTerminal(st)) return true; // they have no entry below
    struct stat sys {};
    if (stat("/sys/dev/char", &sys) != 0) return true; // no way to tell: isatty decides after the open
    char link[256];
    const std::string entry =
        "/sys/dev/char/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)) + "/subsystem";
    const ssize_t n = readlink(entry.c_str(), link, sizeof link - 1);
    if (n <= 0) return false;
    link[n] = '\0';
    return BaseName(link) == "tty";
}

class PosixPorts : public PortOpener {
public:
    explicit PosixPorts(std::string lockFolder) : m_lockFolder(std::move(lockFolder)) {}

    OpenResult Open(const std::string& portName) override {
        OpenResult result;
        if (int number = ComNumber(portName)) {
            result.path = ResolveComName(number);
            if (result.path.empty() && !(result.path = OthersPortEntry(number)).empty()) {
                result.error = OpenError::OthersEntry;
                return result;
            }
        } else if (portName.find('/') != std::string::npos) {
            result.path = portName;
        } else if (!portName.empty()) {
            result.path = "/dev/" + portName; // "ttyUSB0" as well as "/dev/ttyUSB0"
        }
        if (result.path.empty()) {
            result.error = OpenError::Missing;
            return result;
        }

        if (HeldByLockFile(m_lockFolder, result.path)) {
            result.error = OpenError::Busy;
            return result;
        }
        struct stat st {};
        if (stat(result.path.c_str(), &st) != 0) {
            result.error = ErrorFromErrno(errno);
            return result;
        }
        if (!IsTerminalDevice(st)) {
            result.error = OpenError::NotTerminal;
            return result;
        }

        int fd = open(result.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            result.error = ErrorFromErrno(errno);
            return result;
        }
        if (!isatty(fd)) {
            close(fd);
            result.error = OpenError::NotTerminal;
            return result;
        }
        // Exclusive use, as the old platform's unshared open gave. The lock
        // is advisory, but every serial program worth the name honours it;
        // exclusive mode keeps out the others (though not root).
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            close(fd);
            result.error = (err == EWOULDBLOCK) ? OpenError::Busy : OpenError::Other;
            return result;
        }
        ioctl(fd, TIOCEXCL);
        termios saved{};
        if (tcgetattr(fd, &saved) != 0) {
            int err = errno;
            ioctl(fd, TIOCNXCL);
            flock(fd, LOCK_UN);
            close(fd);
            result.error = (err == EIO || err == ENXIO || err == ENODEV) ? OpenError::Missing : OpenError::Other;
            return result;
        }
        result.line = std::make_unique<PosixLine>(fd, saved);
        return result;
    }

    int WaitForAnyInput(const std::vector<SerialLine*>& lines, int timeoutMs) override {
        std::vector<pollfd> fds(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto* line = dynamic_cast<PosixLine*>(lines[i]);
            // Not one of ours: nothing to wait on, so it is the one to look at.
            if (!line) return static_cast<int>(i);
            fds[i].fd = line->Fd();
        }
        const int r = PollInput(fds.data(), fds.size(), timeoutMs);
        if (r == 0) return -1;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents != 0) return static_cast<int>(i);
        }
        // poll() itself failed: a broken descriptor, as good as a line gone.
        return 0;
    }

private:
    std::string m_lockFolder;
};

} // namespace

PortOpener& SystemPorts() {
    static PosixPorts ports(kSystemLockFolder);
    return ports;
}

std::unique_ptr<PortOpener> PortsWithLockFolder(const std::string& lockFolder) {
    return std::make_unique<PosixPorts>(lockFolder);
}

} // namespace platform
