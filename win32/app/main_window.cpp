#include "win32/app/main_window.h"

#include <string>

namespace win32 {

void MainWindow::OnCreated() {
    HWND hwnd = Handle();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto icon = [&](int metricX, int metricY) {
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                             GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_DEFAULTCOLOR));
    };
    if (HICON big = icon(SM_CXICON, SM_CYICON)) SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (HICON small = icon(SM_CXSMICON, SM_CYSMICON))
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    // The about entry below a separator of the system menu.
    wchar_t entry[128] = {};
    HMENU system = GetSystemMenu(hwnd, FALSE);
    if (system && LoadStringW(instance, IDS_ABOUTBOX, entry, 128) > 0) {
        AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(system, MF_STRING, IDM_ABOUTBOX, entry);
    }

    // The client area takes the picture's size.
    HWND picture = Control(IDB_MAIN_PICTURE);
    HBITMAP bitmap =
        picture ? reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)) : nullptr;
    if (!bitmap && picture) {
        bitmap = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(IDB_MAIN_PICTURE), IMAGE_BITMAP, 0, 0, 0));
        SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    }
    BITMAP info{};
    if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
        RECT r{0, 0, info.bmWidth, info.bmHeight};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), TRUE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        SetWindowPos(picture, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
    }
}

bool MainWindow::OnFrontMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == IDM_ABOUTBOX) {
        // The same about box as the help menu's entry.
        Logic().OnCommand(*this, ID_APP_ABOUT);
        result = 0;
        return true;
    }
    return false;
}

} // namespace win32
