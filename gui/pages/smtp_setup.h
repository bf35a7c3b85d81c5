#pragma once
#include <string>

#include "gui/pages/setup_page.h"

class QRadioButton;

// Mail sending: account, password, SMTP server, sender address and the SMTP
// port (587 with authentication, 25 without). The factory-preset account's
// password is never shown and is put back when the user keeps the preset.
class CDialogSmtpSetup : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogSmtpSetup(QWidget* owner);

    enum {
        IDC_ACCOUNT = 1039,
        IDC_PASSWORD = 1040,
        IDC_SERVER = 1041,
        IDC_SENDER = 1042,
        IDC_PORT_587 = 1070,
        IDC_PORT_25 = 1071,
    };

    std::string m_strPresetPassword; // CP932
    std::string m_strPresetHost;     // CP932

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QLineEdit* m_editAccount;
    QLineEdit* m_editPassword;
    QLineEdit* m_editServer;
    QLineEdit* m_editSender;
    QRadioButton* m_radio587;
    QRadioButton* m_radio25;
    bool m_bMaskShown = false; // the preset password is shown as the mask
};
