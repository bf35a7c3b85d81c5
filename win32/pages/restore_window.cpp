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
    // (pixels at 96 dots per inch, scaled with the screen).
    HDC dc = GetDC(list);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(list, dc);
    const int margin = ListView_GetStringWidth(list, L"MM");
    const struct {
        const char* heading;
        int width;
    } columns[] = {{TXT_RESTORE_COLUMN_TIME, 190}, {TXT_RESTORE_COLUMN_CHANGES, 0}};
    for (int index = 0; index < 2; ++index) {
        std::wstring heading = Widen(columns[index].heading);
        int width = std::max(MulDiv(columns[index].width, dpi, 96), ListView_GetStringWidth(list, heading.c_str()) + margin);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = heading.data();
        column.cx = width;
        column.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }
}

void RestoreWindow::SetRows(int id, const std::vector<Row>& rows) {
    DialogWindow::SetRows(id, rows);
    // The last column fills what the first leaves, beside a scroll bar when
    // the rows need one.
    if (HWND list = Control(id); list && id == IDC_BACKUP_LIST) ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER);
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
