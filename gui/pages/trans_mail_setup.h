#pragma once
#include "gui/pages/setup_page.h"

// Forwarding addresses (1) and (2) and the notification address, each typed
// twice.
class CDialogTransMailSetup : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogTransMailSetup(QWidget* owner);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QLineEdit* m_editForward1;
    QLineEdit* m_editForward1Again;
    QLineEdit* m_editNotify;
    QLineEdit* m_editNotifyAgain;
    QLineEdit* m_editForward2;
    QLineEdit* m_editForward2Again;
};
