#pragma once
#include "win32/frame/dialog_window.h"

namespace win32 {

// The restore window: its template holds a report list without columns; the
// two columns (wide enough for their headings and texts at this screen's
// scale) and the full-row selection come here, the second column reaching
// the list's right edge once the rows are in, and a double click on a row
// chooses it as Enter does.
class RestoreWindow : public DialogWindow {
public:
    using DialogWindow::DialogWindow;

    void SetRows(int id, const std::vector<Row>& rows) override;

protected:
    void OnCreated() override;
    bool OnFrontMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
};

} // namespace win32
