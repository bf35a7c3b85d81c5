/*
 * Rebuilds the program's arguments as UTF-8 from the UTF-16 command line, leaving out the
 * program's own name.
 */
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "core/platform/program_arguments.h"
#include "core/platform/win32_common.h"

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    // When splitting fails, argv is used instead, without its first entry; an argc below 1 gives
    // no arguments.
    if (!words) return argc < 1 ? std::vector<std::string>() : std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(win32::WideToUtf8(words[i]));
    // CommandLineToArgvW returns a single block that LocalFree releases.
    LocalFree(words);
    return arguments;
}

} // namespace platform
