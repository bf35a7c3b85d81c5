#pragma once
// Details shared by the Windows files of this folder; nothing outside it
// includes this header.
#include <windows.h>

#include <string>

#include "core/platform/file_reason.h"

namespace platform::win32 {

// The system's text for an error code (GetLastError()), in UTF-8 without the
// final period and line end, as strerror gives it on Linux.
std::string ErrorText(DWORD code);
// The reason of a file call's error code (GetLastError()).
FileReason ReasonOfError(DWORD code);

// UTF-16 text of the system's wide calls in UTF-8, and back. The program's
// paths, names and arguments are UTF-8 on Windows as on Linux; the wide calls
// take and give them through these two.
std::string WideToUtf8(const std::wstring& wide);
std::wstring Utf8ToWide(const std::string& utf8);

// True when the last part of `path` is a name the system gives a device in
// every folder (CON, NUL, COM1, LPT1, ... with or without an extension).
bool IsReservedDeviceName(const std::string& path);

// The device the system maps a DOS name ("COM3", "CNCA0") to
// ("\Device\Serial0", or under Wine the Unix device); "" when it has no
// device of that name.
std::string DosDeviceTarget(const std::string& name);

// A path in UTF-8 (as the programs get and pass their paths) for the
// system's wide calls, which unlike the narrow ones take names outside the
// system's code page and paths longer than MAX_PATH: those are made absolute
// and given the prefix "\\?\" that lifts the limit.
std::wstring WidePath(const std::string& path);
// A wide path from the system (a file dialog's choice) in the same encoding,
// "\\?\" prefix and all as given.
std::string NarrowPath(const std::wstring& wide);

// An event set by the first Ctrl-C (terminal.h's InterruptRequested), for
// waits in the system that must end with it: a write the device holds.
// Never set in a program that does not catch the interrupt.
HANDLE InterruptEvent();

} // namespace platform::win32
