#pragma once
#include <string>

#include "core/device/zel_com.h"
#include "desktop/context.h"

// The firmware transfer's progress window (CDialogFirmup). Its first tick
// runs the transfer (CZelCom::UpdateFirmware) inside the tick handler; the
// transfer reports here (m_firmupDlg) and pumps messages between lines, so
// the window repaints and the stop button works while it runs. The run ends
// with IDOK only when the transfer succeeded.
class FirmupLogic : public IWindowLogic, public IFirmupView {
public:
    enum { kStartTimer = 1 };

    FirmupLogic(DesktopContext& ctx, std::string path);
    ~FirmupLogic() override;

    int DialogId() const override { return IDD_FIRMUP; }
    std::vector<int> ControlIds() const override {
        return {IDC_FIRMUP_STATUS, IDC_FIRMUP_PROGRESS, IDC_FIRMUP_STOP};
    }
    void OnInit(IWindowView& view) override;
    void OnTimer(IWindowView& view, int timer) override;
    void OnCommand(IWindowView& view, int id) override;
    void OnOK(IWindowView&) override {}
    void OnCancel(IWindowView& view) override;

    // IFirmupView: the status text (CP932) and the bar, each painted at once.
    void SetStatus(const std::string& text) override;
    void SetProgress(int percent) override;

    const std::string m_strPath; // the firmware file

private:
    void OnStop(IWindowView& view);

    enum class Phase { Waiting, Sending, Writing, Done };
    DesktopContext& m_ctx;
    Phase m_phase = Phase::Waiting;
    IWindowView* m_view = nullptr; // while the transfer runs
};

// The firmware update from the menu: the file choice, this window over the
// transfer, the restart wait. True when the update did not end normally and
// the program must close.
bool RunFirmwareUpdateWindow(DesktopContext& ctx);
