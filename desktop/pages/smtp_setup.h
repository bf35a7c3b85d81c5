#pragma once
#include <string>

#include "desktop/pages/page_frame.h"

// Mail sending (CDialogSmtpSetup): account, password, SMTP server, sender
// address and the SMTP port (587 with authentication, 25 without). The
// factory-preset account's password is never shown and is put back when the
// user keeps the preset.
class SmtpSetupLogic : public SetupPageLogic {
public:
    explicit SmtpSetupLogic(DesktopContext& ctx);

    std::string m_strPresetPassword; // CP932
    std::string m_strPresetHost;     // CP932

protected:
    std::vector<int> PageControls() const override;
    void InitPage(IWindowView& view) override;
    void PageCommand(IWindowView& view, int id) override;
    bool Next(IWindowView& view) override;

private:
    bool m_bMaskShown = false; // the preset password is shown as the mask
};
