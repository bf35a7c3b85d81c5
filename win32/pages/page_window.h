#pragma once
#include "win32/frame/dialog_window.h"

namespace win32 {

// A settings page, the list or the navigator's intro: once open, the window
// moves to where desktop/pages/placement.h puts it, a little lower than the
// system placed it.
class PageWindow : public DialogWindow {
public:
    using DialogWindow::DialogWindow;

protected:
    void OnCreated() override;
    bool OnFrontMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    // A timer number of the front's own, apart from the logic's.
    enum { kPlacementTimer = 0x7F01 };
};

} // namespace win32
