#pragma once
#include <string>

#include "core/maintenance/firmware_window.h"
#include "desktop/context.h"

// The firmware transfer's progress window (CDialogFirmup): the window's
// events around FirmwareTransferWindow, which the transfer reports through
// and which knows the phases and the stop. Its first tick runs the transfer
// inside the tick handler; the transfer pumps messages between lines, so the
// window repaints and the stop button works while it runs. The run ends with
// IDOK only when the transfer succeeded.
class FirmupLogic : public IWindowLogic, public IFirmwareWindowView {
public:
    enum { kStartTimer = 1 };

    FirmupLogic(DesktopContext& ctx, std::string path);

    int DialogId() const override { return IDD_FIRMUP; }
    std::vector<int> ControlIds() const override {
        return {IDC_FIRMUP_STATUS, IDC_FIRMUP_PROGRESS, IDC_FIRMUP_STOP, IDC_FIRMUP_NOTE};
    }
    void OnInit(IWindowView& view) override;
    void OnTimer(IWindowView& view, int timer) override;
    // The stop button.
    void OnCommand(IWindowView& view, int id) override;
    // Enter does nothing; Escape and the close box as FirmwareTransferWindow::Cancel
    // says, and where the window stays (the device writes its flash) the
    // window says why.
    void OnOK(IWindowView&) override {}
    void OnCancel(IWindowView& view) override;

    // IFirmwareWindowView: the status text (CP932) and the bar, each painted
    // at once, and the stop button.
    void SetStatus(const std::string& text) override;
    void SetProgress(int percent) override;
    void EnableStop(bool enabled) override;

    const std::string m_strPath; // the firmware file

private:
    IWindowView* m_view = nullptr; // the window's view, from its opening on
    FirmwareTransferWindow m_transfer;
};

// The firmware update from the menu: the file choice, this window over the
// transfer, the restart wait. True when the update did not end normally and
// the program must close.
bool RunFirmwareUpdateWindow(DesktopContext& ctx);
