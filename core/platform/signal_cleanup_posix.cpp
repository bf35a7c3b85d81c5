#include <signal.h>

#include <atomic>

#include "core/platform/signal_cleanup.h"

namespace platform {
namespace {

// SIGABRT too: an abort (memory gone, a failed check) must not leave the
// port in exclusive mode either.
const int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGABRT};

void OnEndingSignal(int signal) {
    RunSignalCleanups();
    // The signal's own action (the end of the process) follows once the
    // handler returns: the signal is blocked while it runs.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

} // namespace

void InstallSignalCleanupHandlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (int signal : kEndingSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0) continue;
        // A program that handles the signal itself (ovractl's Ctrl-C) or has
        // it ignored keeps it so.
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = OnEndingSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(signal, &sa, nullptr);
    }
}

} // namespace platform
