#pragma once
#include <cstddef>

namespace platform {

// The process's standard streams as a command-line program needs them.

enum class StdStream { Input, Output, Error };

// Called first thing in every program, before anything else is opened: each
// standard stream that is not open is opened on the null device. Otherwise
// the first file or serial port opened would take its place, and the
// results, messages or typed commands meant for the stream would go into it
// (a settings dump, passwords included, sent to the device as a command).
// False when the null device cannot be opened: the program must end at once.
bool OpenMissingStandardStreams();

// True when the stream is an interactive terminal (a console window on
// Windows), false for a file or a pipe.
bool IsTerminal(StdStream stream);

// Prepares a command-line program at its start for the UTF-8 text it prints.
// Nothing to do on Linux. On Windows a console is switched to UTF-8 output
// (files and pipes get the bytes unchanged on both). The program's arguments
// come from ProgramArguments (program_arguments.h), in UTF-8 on both.
void PrepareConsoleProgram();

// Waits up to `timeoutMs` for standard input and reads what is there, at
// most `max` bytes: the count, 0 when nothing came in time, -1 at the end of
// the input or on an error.
long ReadStandardInput(char* buffer, std::size_t max, int timeoutMs);

// Ctrl-C, and on Linux SIGTERM and SIGHUP alike: the first one only sets a
// flag that InterruptRequested() reports, so that a procedure can stop at a
// safe point and unwind (the serial line restored, files finished or
// removed); a second one runs the signal cleanups (signal_cleanup.h) and
// ends the process as usual (the procedure did not reach such a point).
void CatchInterrupt();
bool InterruptRequested();
// What came ("SIGTERM", "Ctrl-C" ...); empty when nothing has.
const char* InterruptName();
// Ends the process after a caught interrupt once the procedure has unwound,
// the way the interrupt itself would have ended it (on Linux killed by the
// signal, so that a calling shell or script sees it). Returns at once when
// none came; on Windows the caller returns its failure status.
void EndAsInterrupted();

} // namespace platform
