#pragma once

namespace platform {

// Work that must be undone however the process ends: a serial line left in
// exclusive mode keeps every other user out until the device is replugged,
// and a half-written temporary file would stay behind.
//
// Normally the objects that hold such things undo them when they are
// destroyed. A cleanup registered here also runs when a signal ends the
// process before it gets there: SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE or SIGABRT
// on Linux (each unless the program handles it itself, see CatchInterrupt),
// the closing of the console window, logoff or shutdown on Windows. On Linux
// it runs inside the signal handler, so it may only make async-signal-safe
// calls (close, unlink, ioctl, tcsetattr ...), and it must not take locks.
using SignalCleanup = void (*)(void* data);

// Registers `run(data)`; the slot to remove it with. There is no limit to
// the number; -1 only when no memory is left for one more (the cleanup then
// only happens the normal way).
int AddSignalCleanup(SignalCleanup run, void* data);
// Removes a registration; a slot of -1 is ignored.
void RemoveSignalCleanup(int slot);
// Runs every registered cleanup once and removes it. Called by the handlers
// on the way out; async-signal-safe.
void RunSignalCleanups();

} // namespace platform
