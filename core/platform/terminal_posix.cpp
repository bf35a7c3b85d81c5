/*
 * The Linux side of terminal.h: closed standard descriptors are filled with /dev/null, standard
 * input is polled with a time limit, and SIGINT, SIGTERM and SIGHUP are caught in two stages. The
 * first signal only stores its number in g_interrupt, which InterruptRequested and InterruptName
 * read; a second one runs the signal cleanups and ends the process by the signal's default action.
 * Because CatchInterrupt sets these handlers, InstallSignalCleanupHandlers later finds them not
 * SIG_DFL and leaves them alone.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "core/platform/signal_cleanup.h"
#include "core/platform/terminal.h"

namespace platform {
namespace {

const int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_interrupt = 0; // the first signal that came

void DefaultAction(int signal) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
}

void OnInterrupt(int signal) {
    // Nonzero means a signal came before, so this is the second.
    if (g_interrupt) {
        // The procedure did not get back in time: undo what must not
        // outlive the process, then end as the signal says.
        RunSignalCleanups();
        DefaultAction(signal);
        // The signal is blocked while its handler runs, so the default ending takes place as soon
        // as the handler returns.
        raise(signal);
        return;
    }
    g_interrupt = signal;
}

int Descriptor(StdStream stream) {
    switch (stream) {
    case StdStream::Input: return STDIN_FILENO;
    case StdStream::Output: return STDOUT_FILENO;
    case StdStream::Error: return STDERR_FILENO;
    }
    return -1;
}

} // namespace

bool OpenMissingStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Only EBADF marks a closed descriptor; any other failure leaves the descriptor as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is taken, and those below are open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened < 0) return false;
        if (opened != fd) {
            const bool moved = ::dup2(opened, fd) == fd;
            ::close(opened);
            if (!moved) return false;
        }
    }
    return true;
}

bool IsTerminal(StdStream stream) { return ::isatty(Descriptor(stream)) != 0; }

void PrepareConsoleProgram() {}

long ReadStandardInput(char* buffer, std::size_t max, int timeoutMs) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    // A negative limit becomes 0, so poll never waits without end; a failed poll counts as nothing
    // having come.
    const int r = ::poll(&fd, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (r <= 0) return 0;
    const ssize_t n = ::read(STDIN_FILENO, buffer, max);
    if (n > 0) return static_cast<long>(n);
    // A read cut short by a signal counts as nothing having come; 0 bytes is the end of the input.
    if (n < 0 && errno == EINTR) return 0;
    return -1;
}

void CatchInterrupt() {
    for (int signal : kInterruptSignals) {
        struct sigaction sa {};
        sa.sa_handler = OnInterrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0; // no SA_RESTART: a blocking wait returns and sees the flag
        sigaction(signal, &sa, nullptr);
    }
}

bool InterruptRequested() { return g_interrupt != 0; }

const char* InterruptName() {
    switch (g_interrupt) {
    case 0: return "";
    case SIGINT: return "Ctrl-C";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

void EndAsInterrupted() {
    const int signal = g_interrupt;
    if (!signal) return;
    DefaultAction(signal);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // The signal may still be blocked, for instance when this is called from a handler; unblocking
    // lets the raise end the process at once.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
}

} // namespace platform
