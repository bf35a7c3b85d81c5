#include "win32/pages/setup_list_window.h"

#include <windows.h>

#include <commctrl.h>

#include "desktop/window_texts.h"
#include "win32/frame/wide_text.h"

namespace win32 {

void SetupListWindow::OnCreated() {
    PageWindow::OnCreated();
    HWND list = Control(IDC_SETTINGS_LIST);
    if (!list) return;
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    // The columns' widths are pixels at 96 dots per inch; they grow with the
    // screen's scale like the rest of the window.
    HDC dc = GetDC(list);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(list, dc);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{TXT_LIST_COLUMN_STEP, 160}, {TXT_LIST_COLUMN_ITEM, 200}, {TXT_LIST_COLUMN_CONTENT, 320}};
    int index = 0;
    for (const auto& c : columns) {
        std::wstring heading = Widen(c.heading);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = heading.data();
        column.cx = MulDiv(c.width, dpi, 96);
        column.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
        ++index;
    }
}

} // namespace win32
