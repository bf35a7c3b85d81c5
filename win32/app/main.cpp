/*
 * Windows entry point: opens any missing standard streams, then runs the program.
 */
#include <windows.h>

#include "core/platform/terminal.h"
#include "win32/app/ovra_win_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (!platform::OpenMissingStandardStreams()) return 1;
    return win32::RunOvraWin();
}
