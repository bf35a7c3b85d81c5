#pragma once
#include "desktop/pages/page_frame.h"

// Communication report (CDialogReportSetup): its address (typed twice or
// filled from forwarding address 1), the weekdays and the time of day. The
// report is always on.
class ReportSetupLogic : public SetupPageLogic {
public:
    explicit ReportSetupLogic(DesktopContext& ctx);

protected:
    std::vector<int> PageControls() const override;
    void InitPage(IWindowView& view) override;
    void PageCommand(IWindowView& view, int id) override;
    bool Next(IWindowView& view) override;
};
