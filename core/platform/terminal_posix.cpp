#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "core/platform/terminal.h"

namespace platform {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnSigint(int) {
    if (g_interrupted) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    g_interrupted = 1;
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

bool IsTerminal(StdStream stream) { return ::isatty(Descriptor(stream)) != 0; }

void PrepareConsoleProgram() {}

long ReadStandardInput(char* buffer, std::size_t max, int timeoutMs) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int r = ::poll(&fd, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (r <= 0) return 0;
    const ssize_t n = ::read(STDIN_FILENO, buffer, max);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && errno == EINTR) return 0;
    return -1;
}

void CatchInterrupt() {
    struct sigaction sa {};
    sa.sa_handler = OnSigint;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a blocking wait returns and sees the flag
    sigaction(SIGINT, &sa, nullptr);
}

bool InterruptRequested() { return g_interrupted != 0; }

} // namespace platform
