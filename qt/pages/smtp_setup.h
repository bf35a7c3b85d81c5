#pragma once
#include "desktop/pages/smtp_setup.h"
#include "qt/pages/setup_page.h"

class QRadioButton;

// Mail sending: account, password, SMTP server, sender address and the SMTP
// port. The rules (the preset account's mask among them) are SmtpSetupLogic's.
class CDialogSmtpSetup : public CSetupPage {
    Q_OBJECT
public:
    CDialogSmtpSetup(QWidget* owner, SmtpSetupLogic& logic);

private:
    QLineEdit* m_editAccount;
    QLineEdit* m_editPassword;
    QLineEdit* m_editServer;
    QLineEdit* m_editSender;
    QRadioButton* m_radio587;
    QRadioButton* m_radio25;
};
