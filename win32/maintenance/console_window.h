#pragma once
#include "win32/frame/dialog_window.h"

namespace win32 {

// The maintenance console: the output list never keeps the focus, typing
// always goes to the command line.
class ConsoleWindow : public DialogWindow {
public:
    using DialogWindow::DialogWindow;

protected:
    bool OnFrontCommand(int id, int code) override;
};

} // namespace win32
