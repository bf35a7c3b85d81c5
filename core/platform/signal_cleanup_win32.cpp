#include <windows.h>

#include <atomic>

#include "core/platform/signal_cleanup.h"

namespace platform {
namespace {

// Ctrl-C and Ctrl-Break are left to CatchInterrupt (a second one runs the
// cleanups there) and to the system's handler: the ending that cannot be
// refused is the window closed, the user logged off, the system shut down.
BOOL WINAPI OnConsoleEnd(DWORD event) {
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) RunSignalCleanups();
    return FALSE; // the next handler, and at last the system's, ends the process
}

} // namespace

void InstallSignalCleanupHandlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    SetConsoleCtrlHandler(OnConsoleEnd, TRUE);
}

} // namespace platform
