#pragma once
#include "desktop/pages/trans_mail_setup.h"
#include "qt/pages/setup_page.h"

// Forwarding addresses (1) and (2) and the notification address, each typed
// twice. The rules are TransMailSetupLogic's.
class CDialogTransMailSetup : public CSetupPage {
    Q_OBJECT
public:
    CDialogTransMailSetup(QWidget* owner, TransMailSetupLogic& logic);

private:
    QLineEdit* m_editForward1;
    QLineEdit* m_editForward1Again;
    QLineEdit* m_editNotify;
    QLineEdit* m_editNotifyAgain;
    QLineEdit* m_editForward2;
    QLineEdit* m_editForward2Again;
};
