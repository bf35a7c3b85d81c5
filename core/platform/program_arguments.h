#pragma once
#include <string>
#include <vector>

namespace platform {

// The words a program was started with, after its own name, in UTF-8: the
// file names and texts a command-line program is given. On Linux they are
// the bytes of argv as they came. On Windows they are read from the
// process's UTF-16 command line, so that a Japanese file name or serial
// number arrives whole on any Windows, whatever its code page; `argv` is used
// only when the system cannot split its command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

} // namespace platform
