#pragma once
#include "desktop/pages/report_setup.h"
#include "qt/pages/setup_page.h"

class QCheckBox;

// Communication report: its address (typed twice or filled from forwarding
// address 1), the weekdays and the time of day. The rules are
// ReportSetupLogic's.
class CDialogReportSetup : public CSetupPage {
    Q_OBJECT
public:
    CDialogReportSetup(QWidget* owner, ReportSetupLogic& logic);

private:
    QLineEdit* m_editAddress;
    QLineEdit* m_editAddressAgain;
    QLineEdit* m_editHour;
    QLineEdit* m_editMinute;
    QCheckBox* m_checkDay[7]; // Monday to Sunday
};
