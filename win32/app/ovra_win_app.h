#pragma once
#include <string>

namespace win32 {

// The executable's base name: its file name without folder and extension
// ("OvraWin" for C:\Program Files\Ovra\OvraWin.exe). Message boxes carry it
// as their title; the profile and the single-instance rule are keyed by it.
std::string AppNameOf(const std::string& exePath);

// The whole life of OvraWin.exe: the control classes, the device link with
// the Windows user-interface services and windows, then the desktop
// layer's start-up and main window. Returns the process exit code.
int RunOvraWin();

} // namespace win32
