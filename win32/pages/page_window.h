#pragma once
#include "win32/frame/dialog_window.h"

namespace win32 {

// A settings page, the list or the navigator's intro: once open, the window
// moves down from where the system placed it by its page's offset, so that
// each page of a flow stands a little lower than the main window.
class PageWindow : public DialogWindow {
public:
    PageWindow(IWindowLogic& logic, HWND owner, int offset96) : DialogWindow(logic, owner), m_offset(offset96) {}

    // The offset of a page's dialog, in pixels at 96 DPI; 0 for other windows.
    static int OffsetOf(int dialogId);

protected:
    void OnCreated() override;
    bool OnFrontMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    // A timer number of the front's own, apart from the logic's.
    enum { kPlacementTimer = 0x7F01 };
    int m_offset;
};

} // namespace win32
