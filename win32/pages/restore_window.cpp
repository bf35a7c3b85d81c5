#include "win32/pages/restore_window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "desktop/window_texts.h"
#include "win32/frame/wide_text.h"

namespace win32 {

void RestoreWindow::OnCreated() {
    HWND list = Control(IDC_BACKUP_LIST);
    if (!list) return;
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    // Each column as wide as its heading needs, at least its design width
    // (pixels at 96 dots per inch, scaled with the screen); the second takes
    // the rest of the list.
    HDC dc = GetDC(list);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(list, dc);
    const int margin = ListView_GetStringWidth(list, L"MM");
    RECT client{};
    GetClientRect(list, &client);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{TXT_RESTORE_COLUMN_TIME, 190}, {TXT_RESTORE_COLUMN_CHANGES, 0}};
    int used = 0;
    for (int index = 0; index < 2; ++index) {
        std::wstring heading = Widen(columns[index].heading);
        int width = std::max(MulDiv(columns[index].width, dpi, 96), ListView_GetStringWidth(list, heading.c_str()) + margin);
        if (index == 1) width = std::max(width, static_cast<int>(client.right) - used - GetSystemMetrics(SM_CXVSCROLL));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = heading.data();
        column.cx = width;
        column.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
        used += width;
    }
}

bool RestoreWindow::OnFrontMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) {
    if (message != WM_NOTIFY) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != IDC_BACKUP_LIST || header->code != NM_DBLCLK) return false;
    // A double click on a row chooses it; on the empty part of the list it does nothing.
    if (reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0) Logic().OnOK(*this);
    result = 0;
    return true;
}

} // namespace win32
