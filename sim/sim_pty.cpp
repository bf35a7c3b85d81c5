#include "sim/sim_pty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "core/platform/user_paths.h"
#include "sim/sim_device.h"

namespace {

std::uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void SendRequest(int fd, char request) {
    if (fd >= 0) {
        [[maybe_unused]] ssize_t n = ::write(fd, &request, 1);
    }
}

// mkdir -p
bool MakeFolders(const std::string& path) {
    for (std::size_t pos = 0; pos != std::string::npos;) {
        pos = path.find('/', pos + 1);
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

} // namespace

SimPty::SimPty() : onError([](const std::string& text) { std::cerr << "ovra-sim: " << text << std::endl; }) {}

SimPty::~SimPty() {
    Close();
    CloseFd(m_wake[0]);
    CloseFd(m_wake[1]);
}

bool SimPty::Open(std::string* error) {
    Close();
    if (m_wake[0] < 0 && ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = Errno("pipe");
        return false;
    }
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) {
        *error = Errno("posix_openpt");
        return false;
    }
    char name[128];
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::ptsname_r(m_master, name, sizeof name) != 0) {
        *error = Errno("pseudo-terminal set-up");
        Close();
        return false;
    }
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        *error = Errno(m_slavePath);
        Close();
        return false;
    }
    termios tio{};
    if (::tcgetattr(m_slave, &tio) != 0) {
        *error = Errno("tcgetattr");
        Close();
        return false;
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    tio.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(m_slave, TCSANOW, &tio) != 0) {
        *error = Errno("tcsetattr");
        Close();
        return false;
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Drain a stop request left from an earlier run.
    char drain[16];
    while (::read(m_wake[0], drain, sizeof drain) > 0) {}
    return true;
}

void SimPty::Close() {
    CloseFd(m_master);
    CloseFd(m_slave);
}

// Serve reads these one-byte requests from the wake pipe; write() is safe in
// a signal handler.
void SimPty::Stop() { SendRequest(m_wake[1], 's'); }

void SimPty::PowerCycle() { SendRequest(m_wake[1], 'p'); }

bool SimPty::Serve(SimDevice& device, std::string* error) {
    std::string pending; // due output the pseudo-terminal has not taken yet
    std::vector<char> buffer(4096);
    bool holding = false;
    for (;;) {
        // The device holds the PC's output by stopping the terminal's output
        // (what flow control does on a real line): the PC's writes are then
        // not taken at all. Set before the reply that starts it goes out.
        const std::optional<std::uint64_t> heldUntil = device.InputHeldUntil(NowMs());
        if (heldUntil.has_value() != holding) {
            holding = heldUntil.has_value();
            ::tcflow(m_slave, holding ? TCOOFF : TCOON);
        }
        pending += device.TakeOutput(NowMs());
        while (!pending.empty()) {
            ssize_t n = ::write(m_master, pending.data(), pending.size());
            if (n > 0) {
                pending.erase(0, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EIO) {
                *error = Errno("write");
                return false;
            }
            break; // the PC's input queue is full (or nobody has the port open)
        }
        if (std::string errors = device.TakeErrors(); !errors.empty() && onError)
            onError(errors.substr(0, errors.size() - 1));
        if (device.Unplugged()) {
            // Give the PC up to a second to take what was sent before the
            // line goes dead; a hang-up discards unread input. (The bytes
            // reach the slave's queue a moment after the write.)
            ::usleep(20000);
            for (int i = 0; i < 100; ++i) {
                int queued = 0;
                if (!pending.empty() || ::ioctl(m_slave, FIONREAD, &queued) != 0 || queued == 0) break;
                ::usleep(10000);
            }
            Close();
            return true;
        }

        int timeout = -1;
        if (auto due = device.NextDue()) {
            std::uint64_t now = NowMs();
            timeout = *due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*due - now, 60000));
        }
        pollfd fds[2] = {{m_master, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0},
                         {m_wake[0], POLLIN, 0}};
        if (!pending.empty() && timeout < 0) timeout = 1000;
        if (heldUntil && *heldUntil != UINT64_MAX) {
            const std::uint64_t now = NowMs();
            const int left = *heldUntil <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*heldUntil - now, 60000));
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        int r = ::poll(fds, 2, timeout);
        if (r < 0) {
            if (errno == EINTR) continue;
            *error = Errno("poll");
            return false;
        }
        if (fds[1].revents & POLLIN) {
            char requests[16];
            ssize_t n = ::read(m_wake[0], requests, sizeof requests);
            for (ssize_t i = 0; i < n; ++i) {
                if (requests[i] == 's') return true;
                device.PowerCycle(NowMs());
            }
            continue;
        }
        if (fds[0].revents & POLLIN) {
            ssize_t n = ::read(m_master, buffer.data(), buffer.size());
            if (n > 0) device.Receive(std::string(buffer.data(), static_cast<std::size_t>(n)), NowMs());
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Not expected while our own slave descriptor is open; never spin.
            ::usleep(100000);
        }
    }
}

bool SimPortLink::Create(const std::string& linkPath, const std::string& target, std::string* error) {
    Remove();
    const std::size_t slash = linkPath.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(linkPath.substr(0, slash))) {
        *error = Errno(linkPath.substr(0, slash));
        return false;
    }
    struct stat st {};
    if (::lstat(linkPath.c_str(), &st) == 0) {
        // A link to nothing, or to a pseudo-terminal, was left by a simulator
        // that was killed; a link to a real device or a file is the user's.
        struct stat live {};
        char old[512];
        ssize_t n = S_ISLNK(st.st_mode) ? ::readlink(linkPath.c_str(), old, sizeof old - 1) : -1;
        const bool pty = n > 0 && std::string(old, static_cast<std::size_t>(n)).rfind("/dev/pts/", 0) == 0;
        if (!S_ISLNK(st.st_mode) || (::stat(linkPath.c_str(), &live) == 0 && !pty)) {
            *error = linkPath + " is in use (remove it if no device is behind it)";
            return false;
        }
        ::unlink(linkPath.c_str());
    }
    if (::symlink(target.c_str(), linkPath.c_str()) != 0) {
        *error = Errno(linkPath);
        return false;
    }
    m_path = linkPath;
    m_target = target;
    return true;
}

void SimPortLink::Remove() {
    if (m_path.empty()) return;
    char target[512];
    ssize_t n = ::readlink(m_path.c_str(), target, sizeof target - 1);
    if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == m_target) ::unlink(m_path.c_str());
    m_path.clear();
    m_target.clear();
}

std::string SimComLinkPath(int number) { return platform::PortFolder() + "COM" + std::to_string(number); }
