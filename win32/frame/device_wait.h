#pragma once
#include <windows.h>

#include <string>

namespace win32 {

// The windows while a device operation waits: its waits pump messages
// (Win32UserInterface::PumpMessages), so every window repaints and answers
// the system, but the user's input reaches only the windows of the wait
// (the message windows, the apply's wait window, the firmware progress
// window), as under a modal window; no command starts inside another.
namespace device_wait {

// Inside the pump of a device wait.
bool Pumping();
// Counts the pump's run, for Pumping().
class PumpScope {
public:
    PumpScope();
    ~PumpScope();
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;
};

// The message windows shown now; the last one shown takes the input.
void AddMessageWindow(HWND hwnd);
void RemoveMessageWindow(HWND hwnd);
HWND TopMessageWindow();

// Whether the user's input for the top-level window `root` may reach it
// while a wait pumps.
bool TakesInput(HWND root);
// Whether `message` is the user's input (keys, mouse, the frame's buttons).
bool IsUserInput(UINT message);
// Whether that input asks its window to close: Escape, Alt+F4, a press on
// the close box.
bool IsCloseRequest(const MSG& msg);

// Another window is asked to close while a wait pumps (the user, the
// system, another program): the wait's window answers instead, stopping the
// operation where it can stop and saying why it stays where it cannot (a
// message window made to show on a close shows now).
void CloseRequested();

} // namespace device_wait
} // namespace win32
