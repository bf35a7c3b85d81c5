/*
 * Maps a window logic to the window class that runs it, and opens web pages through the shell.
 * RunModal picks the class from the logic's dialog ID, owns the window only for its modal run, and
 * returns its end result.
 */
#include "win32/app/window_factory.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "desktop/pages/placement.h"
#include "win32/app/main_window.h"
#include "win32/frame/dialog_window.h"
#include "win32/frame/wide_text.h"
#include "win32/pages/page_window.h"
#include "win32/pages/restore_window.h"
#include "win32/pages/setup_list_window.h"

namespace win32 {

int Win32WindowFactory::RunModal(IWindowLogic& logic) {
    // The innermost running window at the moment of the call becomes the owner, so the new window
    // stays above it.
    HWND owner = DialogWindow::ActiveHandle();
    std::unique_ptr<DialogWindow> window;
    switch (logic.DialogId()) {
    case IDD_OVRAWIN_DIALOG: window = std::make_unique<MainWindow>(logic, owner); break;
    case IDD_SETUP_LIST: window = std::make_unique<SetupListWindow>(logic, owner); break;
    case IDD_RESTORE: window = std::make_unique<RestoreWindow>(logic, owner); break;
    default:
        // Other IDs with a nonzero PlacementOffset get the page window; the rest run the plain
        // template.
        if (PlacementOffset(logic.DialogId()) != 0)
            window = std::make_unique<PageWindow>(logic, owner);
        else
            window = std::make_unique<DialogWindow>(logic, owner);
        break;
    }
    return window->RunModal();
}

void Win32WindowFactory::OpenWebPage(const std::string& url) {
    // The shell opens the URL with its default handler; the result is not checked.
    ShellExecuteW(nullptr, nullptr, Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace win32
