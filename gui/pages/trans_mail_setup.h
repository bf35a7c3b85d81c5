/*
 * Declares the page for two forwarding addresses and one notification address. Each address has a
 * second edit for typing it again. Like the other pages, it overrides CSetupPage's OnInitDialog
 * and OnOK.
 */
#pragma once
#include "gui/pages/setup_page.h"

// Forwarding addresses (1) and (2) and the notification address, each typed
// twice.
class CDialogTransMailSetup : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogTransMailSetup(QWidget* owner);

    enum {
        IDC_FORWARD1 = 1041,
        IDC_FORWARD1_AGAIN = 1042,
        IDC_FORWARD2 = 1043,
        IDC_FORWARD2_AGAIN = 1046,
        IDC_NOTIFY = 1044,
        IDC_NOTIFY_AGAIN = 1045,
    };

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
