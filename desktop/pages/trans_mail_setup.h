#pragma once
#include "desktop/pages/page_frame.h"

// Forwarding and notification (CDialogTransMailSetup): forwarding addresses
// (1) and (2) and the notification address, each typed twice.
class TransMailSetupLogic : public SetupPageLogic {
public:
    explicit TransMailSetupLogic(DesktopContext& ctx);

protected:
    std::vector<int> PageControls() const override;
    void InitPage(IWindowView& view) override;
    bool Next(IWindowView& view) override;
};
