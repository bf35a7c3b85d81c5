#include "win32/pages/page_window.h"

#include <algorithm>

#include "desktop/resource.h"

namespace win32 {

int PageWindow::OffsetOf(int dialogId) {
    switch (dialogId) {
    case IDD_SETUP_GUIDE: return 10;
    case IDD_LINE_SETUP1:
    case IDD_LINE_SETUP2: return 20;
    case IDD_SMTP_SETUP:
    case IDD_SETUP_LIST: return 90;
    case IDD_TRANS_MAIL_SETUP:
    case IDD_REPORT_SETUP: return 50;
    default: return 0;
    }
}

void PageWindow::OnCreated() { ::SetTimer(Handle(), kPlacementTimer, 10, nullptr); }

bool PageWindow::OnFrontMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
    if (message != WM_TIMER || wParam != kPlacementTimer) return false;
    ::KillTimer(Handle(), kPlacementTimer);
    // Once, from where the window was first placed; the offset grows with
    // the screen's scale like the window itself.
    HDC dc = GetDC(Handle());
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(Handle(), dc);
    RECT r{};
    GetWindowRect(Handle(), &r);
    int top = r.top + MulDiv(m_offset, dpi, 96);
    // The window's bottom, where its buttons are, stays on the screen's work
    // area: on a low screen (1366 x 768) or a scaled one the offset gives
    // way, and a window placed lower than that comes up.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor)) {
        top = std::min(top, static_cast<int>(monitor.rcWork.bottom - (r.bottom - r.top)));
        top = std::max(top, static_cast<int>(monitor.rcWork.top));
    }
    SetWindowPos(Handle(), HWND_TOP, r.left, top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    result = 0;
    return true;
}

} // namespace win32
