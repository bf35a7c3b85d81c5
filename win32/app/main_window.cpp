/*
 * Completes the main dialog once its controls exist. It sets the program icons and adds an about
 * entry to the system menu. It scales the template's bitmap from 96 DPI to the screen's DPI, sizes
 * the window so its client area fits that bitmap, and centres it in the nearest monitor's work
 * area. A system-menu click on the about entry goes to the logic as the help menu's about command.
 */
#include "win32/app/main_window.h"

#include <algorithm>
#include <string>

namespace win32 {

namespace {

// `source` (width x height) drawn at another size, smoothed.
HBITMAP ScaledBitmap(HBITMAP source, int width, int height, int newWidth, int newHeight) {
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    HBITMAP scaled = CreateCompatibleBitmap(screen, newWidth, newHeight);
    // The stretch runs only when both memory DCs and the target bitmap exist; the DCs are released
    // either way, and the caller gets the new bitmap, null if it could not be made.
    if (from && to && scaled) {
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, scaled);
        // HALFTONE averages source pixels instead of dropping them, and the brush origin has to be
        // reset after choosing it.
        SetStretchBltMode(to, HALFTONE);
        SetBrushOrgEx(to, 0, 0, nullptr);
        StretchBlt(to, 0, 0, newWidth, newHeight, from, 0, 0, width, height, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    ReleaseDC(nullptr, screen);
    return scaled;
}

} // namespace

void MainWindow::OnCreated() {
    HWND hwnd = Handle();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto icon = [&](int metricX, int metricY) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                             GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_DEFAULTCOLOR));
    };
    // The icon resource is loaded at the system's large and small icon sizes; a size that fails to
    // load is simply left unset.
    if (HICON big = icon(SM_CXICON, SM_CYICON)) SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (HICON small = icon(SM_CXSMICON, SM_CYSMICON))
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    // The about entry below a separator of the system menu.
    wchar_t entry[128] = {};
    HMENU system = GetSystemMenu(hwnd, FALSE);
    // The entry is added only when its string resource loads; its ID comes back in WM_SYSCOMMAND
    // and is handled in OnFrontMessage.
    if (system && LoadStringW(instance, IDS_ABOUTBOX, entry, 128) > 0) {
        AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(system, MF_STRING, IDM_ABOUTBOX, entry);
    }

    // The picture at the screen's scale (it is drawn for 96 DPI), and the
    // client area its size; then the window stands in the middle of the work
    // area, as its template's centring meant for its final size.
    HWND picture = Control(IDB_MAIN_PICTURE);
    if (!picture) return;
    HDC screen = GetDC(hwnd);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(hwnd, screen);
    auto* drawn = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(IDB_MAIN_PICTURE), IMAGE_BITMAP, 0, 0, 0));
    BITMAP info{};
    if (!drawn || !GetObjectW(drawn, sizeof info, &info)) return;
    // MulDiv scales with rounding: a 200 x 150 bitmap at 144 DPI becomes 300 x 225; at 96 DPI the
    // sizes match and the loaded bitmap is shown as is.
    const int width = MulDiv(info.bmWidth, dpi, 96);
    const int height = MulDiv(info.bmHeight, dpi, 96);
    HBITMAP shown = drawn;
    if (width != info.bmWidth || height != info.bmHeight) {
        // If scaling fails the unscaled bitmap is shown; on success the original is freed, since
        // only the copy is kept.
        if (HBITMAP scaled = ScaledBitmap(drawn, info.bmWidth, info.bmHeight, width, height)) {
            DeleteObject(drawn);
            shown = scaled;
        }
    }
    // STM_SETIMAGE hands back the static's previous bitmap, which nothing else frees.
    if (HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
            SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shown))))
        DeleteObject(old);
    // Re-read so the sizes below are those of the bitmap actually shown, scaled or not.
    GetObjectW(shown, sizeof info, &info);
    RECT r{0, 0, info.bmWidth, info.bmHeight};
    // Turns the bitmap's size into the outer window size for this style, with TRUE for the menu
    // the template holds.
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    const int windowWidth = r.right - r.left;
    const int windowHeight = r.bottom - r.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT work{};
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor))
        work = monitor.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // A 1920-wide work area and a 600-wide window give left = work.left + 660; a window wider than
    // the work area sits at its left edge instead of off-screen.
    const int left = work.left + std::max(0, static_cast<int>(work.right - work.left) - windowWidth) / 2;
    const int top = work.top + std::max(0, static_cast<int>(work.bottom - work.top) - windowHeight) / 2;
    SetWindowPos(hwnd, nullptr, left, top, windowWidth, windowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(picture, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
}

bool MainWindow::OnFrontMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    // The low four bits of WM_SYSCOMMAND's wParam are the system's own, so they are masked off
    // before comparing.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == IDM_ABOUTBOX) {
        // The same about box as the help menu's entry.
        Logic().OnCommand(*this, ID_APP_ABOUT);
        result = 0;
        return true;
    }
    return false;
}

} // namespace win32
