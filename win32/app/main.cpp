#include <windows.h>

#include "win32/app/ovra_win_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return win32::RunOvraWin(); }
