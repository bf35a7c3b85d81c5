#pragma once
#include "win32/frame/dialog_window.h"

namespace win32 {

// The restore window: its template holds a report list without columns; the
// two columns (wide enough for their headings and texts at this screen's
// scale) and the full-row selection come here, and a double click on a row
// chooses it as Enter does.
class RestoreWindow : public DialogWindow {
public:
    using DialogWindow::DialogWindow;

protected:
    void OnCreated() override;
    bool OnFrontMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
};

} // namespace win32
