#pragma once
#include "win32/pages/page_window.h"

namespace win32 {

// The settings list: its template holds a report list without columns; the
// three columns and the full-row selection come here. The first two columns
// are as wide as the design says, or wider where this screen's font needs
// more room for their texts, so that no heading or label is cut; the
// contents take the rest, or more when a value needs it (the list then
// scrolls sideways).
class SetupListWindow : public PageWindow {
public:
    using PageWindow::PageWindow;

    void SetRows(int id, const std::vector<Row>& rows) override;

protected:
    void OnCreated() override;

private:
    int m_designWidth[3] = {};
};

} // namespace win32
