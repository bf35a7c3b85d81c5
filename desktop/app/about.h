#pragma once
#include "desktop/context.h"

// The about box (CAboutDlg): the version on its button, which is the hidden
// way into the maintenance console: it opens the console when the marker
// file "cog.txt" lies in the program folder, and the box closes after it.
class AboutLogic : public IWindowLogic {
public:
    explicit AboutLogic(DesktopContext& ctx) : m_ctx(ctx) {}

    int DialogId() const override { return IDD_ABOUTBOX; }
    std::vector<int> ControlIds() const override { return {IDC_VERSION, IDOK}; }
    void OnInit(IWindowView& view) override;
    void OnCommand(IWindowView& view, int id) override;

private:
    DesktopContext& m_ctx;
};
