#pragma once
#include "gui/pages/setup_page.h"

class QCheckBox;

// Communication report: its address (typed twice or filled from forwarding
// address 1), the weekdays and the time of day. The report is always on.
class CDialogReportSetup : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogReportSetup(QWidget* owner);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnAutoFill();

    QLineEdit* m_editAddress;
    QLineEdit* m_editAddressAgain;
    QLineEdit* m_editHour;
    QLineEdit* m_editMinute;
    QCheckBox* m_checkDay[7];  // Monday to Sunday
};
