#pragma once
#include <cstddef>

namespace platform {

// The process's standard streams as a command-line program needs them.

enum class StdStream { Input, Output, Error };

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

// Ctrl-C: the first one only sets a flag that InterruptRequested() reports,
// so that a procedure can stop at a safe point; a second one ends the
// process as usual (the procedure did not reach such a point).
void CatchInterrupt();
bool InterruptRequested();

} // namespace platform
