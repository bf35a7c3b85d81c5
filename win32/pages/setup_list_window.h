#pragma once
#include "win32/pages/page_window.h"

namespace win32 {

// The settings list: its template holds a report list without columns; the
// three columns and the full-row selection come here.
class SetupListWindow : public PageWindow {
public:
    SetupListWindow(IWindowLogic& logic, HWND owner) : PageWindow(logic, owner, OffsetOf(IDD_SETUP_LIST)) {}

protected:
    void OnCreated() override;
};

} // namespace win32
