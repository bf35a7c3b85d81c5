/*
 * Keeps the state that gates user input while a device wait pumps messages: a depth count of
 * nested pumps and a stack of shown message windows. TakesInput and CloseRequested both pick the
 * wait's window: the last message window shown, or else the innermost running window when its
 * dialog is a wait dialog.
 */
#include "win32/frame/device_wait.h"

#include <algorithm>
#include <vector>

#include "desktop/resource.h"
#include "win32/frame/dialog_window.h"

namespace win32 {
namespace device_wait {
namespace {

// Counts nested PumpScope lifetimes; above zero means inside a pump.
int g_pumpDepth = 0;
std::vector<HWND> g_messageWindows;

// The windows that run a device operation themselves and take their input
// during its waits.
bool IsWaitDialog(int dialogId) { return dialogId == IDD_SETUP_WAIT || dialogId == IDD_FIRMUP; }

// Running windows whose handle is still null are skipped.
DialogWindow* InnermostWindow() {
    const auto& running = DialogWindow::Running();
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if ((*it)->Handle()) return *it;
    return nullptr;
}

} // namespace

bool Pumping() { return g_pumpDepth > 0; }

PumpScope::PumpScope() { ++g_pumpDepth; }
PumpScope::~PumpScope() { --g_pumpDepth; }

void AddMessageWindow(HWND hwnd) {
    if (hwnd) g_messageWindows.push_back(hwnd);
}

void RemoveMessageWindow(HWND hwnd) {
    g_messageWindows.erase(std::remove(g_messageWindows.begin(), g_messageWindows.end(), hwnd),
                           g_messageWindows.end());
}

HWND TopMessageWindow() { return g_messageWindows.empty() ? nullptr : g_messageWindows.back(); }

bool TakesInput(HWND root) {
    if (!root) return false;
    // While a message window is up it alone takes input, even over a wait dialog below it.
    if (HWND top = TopMessageWindow()) return root == top;
    DialogWindow* inner = InnermostWindow();
    // With no message window, only the innermost window takes input, and only if it is a wait
    // dialog; with none running, nothing does.
    return inner && inner->Handle() == root && IsWaitDialog(inner->DialogId());
}

bool IsUserInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

bool IsCloseRequest(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN: return msg.wParam == VK_ESCAPE;
    // WM_SYSKEYDOWN with F4 is Alt+F4.
    case WM_SYSKEYDOWN: return msg.wParam == VK_F4;
    case WM_NCLBUTTONDOWN: return msg.wParam == HTCLOSE;
    default: return false;
    }
}

void CloseRequested() {
    if (HWND top = TopMessageWindow()) {
        SendMessageW(top, WM_CLOSE, 0, 0);
        return;
    }
    DialogWindow* inner = InnermostWindow();
    // When neither a message window nor a wait dialog is up, the request is dropped.
    if (inner && IsWaitDialog(inner->DialogId())) SendMessageW(inner->Handle(), WM_CLOSE, 0, 0);
}

} // namespace device_wait
} // namespace win32
