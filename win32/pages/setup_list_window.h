#pragma once
#include "win32/frame/dialog_window.h"

namespace win32 {

// The settings list: its template holds a report list without columns; the
// three columns and the full-row selection come here.
class SetupListWindow : public DialogWindow {
public:
    using DialogWindow::DialogWindow;

protected:
    void OnCreated() override;
};

} // namespace win32
