#pragma once
#include <string>

#include "desktop/context.h"

// The product serial number window of the console (CDialogSerialNoEdit):
// shows item 38 as the device holds it and writes a new one. The console has
// found the device before the window opens.
class SerialNoEditLogic : public IWindowLogic {
public:
    explicit SerialNoEditLogic(DesktopContext& ctx) : m_ctx(ctx) {}

    int DialogId() const override { return IDD_SERIAL_NO_EDIT; }
    std::vector<int> ControlIds() const override { return {IDC_SERIAL_NO, IDC_SERIAL_WRITE}; }
    void OnInit(IWindowView& view) override;
    void OnCommand(IWindowView& view, int id) override;
    void OnOK(IWindowView&) override {}
    void OnEdited(IWindowView& view, int id) override;
    // Typing stops at the longest number the device can give back whole, and
    // at a character the device cannot store (it would arrive as '?').
    bool AcceptsText(int id, const std::string& text) const override;

private:
    DesktopContext& m_ctx;
    // The read failed and the edit still shows its "ERROR", untyped.
    bool m_bShowsReadError = false;
};
