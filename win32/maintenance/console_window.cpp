/*
 * Hands the focus from the output list to the command line, selecting its text.
 */
#include "win32/maintenance/console_window.h"

namespace win32 {

bool ConsoleWindow::OnFrontCommand(int id, int code) {
    if (id != IDC_CONSOLE_OUTPUT || code != LBN_SETFOCUS) return false;
    FocusAndSelect(IDC_CONSOLE_COMMAND);
    return true;
}

} // namespace win32
