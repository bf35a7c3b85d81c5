/*
 * Moves a page once it is open: creation starts a timer, and its first tick reads the vertical
 * dots per inch and the nearest monitor's work area, then moves the window to where PlacedPosition
 * puts it, keeping its size, and shows it.
 */
#include "win32/pages/page_window.h"

#include <optional>

#include "desktop/pages/placement.h"

namespace win32 {
namespace {

ScreenRect ScreenRectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

void PageWindow::OnCreated() { ::SetTimer(Handle(), kPlacementTimer, kPlacementDelayMs, nullptr); }

bool PageWindow::OnFrontMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
    // Other timers fall through; this one is killed on its first tick, so the window moves only
    // once.
    if (message != WM_TIMER || wParam != kPlacementTimer) return false;
    ::KillTimer(Handle(), kPlacementTimer);
    HDC dc = GetDC(Handle());
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(Handle(), dc);
    RECT r{};
    GetWindowRect(Handle(), &r);
    std::optional<ScreenRect> workArea;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // When the monitor cannot be read, workArea stays empty and PlacedPosition gets no bounds.
    if (GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor))
        workArea = ScreenRectOf(monitor.rcWork);
    const ScreenPoint to = PlacedPosition(DialogId(), ScreenRectOf(r), workArea, dpi);
    SetWindowPos(Handle(), HWND_TOP, to.left, to.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    result = 0;
    return true;
}

} // namespace win32
