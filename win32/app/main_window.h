#pragma once
#include "win32/frame/dialog_window.h"

namespace win32 {

// The main window: its template holds the menu and the picture; here it gets
// the program icon, the about entry of the system menu, its picture at the
// screen's scale with a client area of that size, and its place in the
// middle of the screen.
class MainWindow : public DialogWindow {
public:
    using DialogWindow::DialogWindow;

protected:
    void OnCreated() override;
    bool OnFrontMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
};

} // namespace win32
