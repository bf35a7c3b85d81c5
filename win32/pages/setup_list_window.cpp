#include "win32/pages/setup_list_window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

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
        m_designWidth[index] = column.cx;
        column.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
        ++index;
    }
}

void SetupListWindow::SetRows(int id, const std::vector<Row>& rows) {
    DialogWindow::SetRows(id, rows);
    HWND list = Control(id);
    if (!list || id != IDC_SETTINGS_LIST) return;
    // A heading stands in the first column alone; the margins are the
    // list's own around a cell's text.
    const int margin = ListView_GetStringWidth(list, L"MM");
    RECT client{};
    GetClientRect(list, &client);
    int used = 0;
    for (int column = 0; column < 3; ++column) {
        // The contents take what the first two columns leave, as long as
        // their longest text fits.
        int width = column < 2 ? m_designWidth[column] : margin;
        wchar_t heading[64] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT;
        info.pszText = heading;
        info.cchTextMax = 64;
        SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
        width = std::max(width, ListView_GetStringWidth(list, heading) + margin);
        for (const Row& row : rows) {
            if (static_cast<std::size_t>(column) >= row.size()) continue;
            const std::wstring text = Widen(row[static_cast<std::size_t>(column)]);
            width = std::max(width, ListView_GetStringWidth(list, text.c_str()) + margin);
        }
        if (column == 2) width = std::max(width, static_cast<int>(client.right) - used);
        ListView_SetColumnWidth(list, column, width);
        used += width;
    }
}

} // namespace win32
