#pragma once
#include "gui/pages/setup_page.h"

class QCheckBox;

// Communication report: its address (typed twice or filled from forwarding
// address 1), the weekdays and the time of day. The report is always on.
class CDialogReportSetup : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogReportSetup(QWidget* owner);

    // The day check boxes are IDC_MONDAY (Monday) to IDC_MONDAY + 6 (Sunday).
    enum {
        IDC_ADDRESS = 1047,
        IDC_ADDRESS_AGAIN = 1048,
        IDC_HOUR = 1050,
        IDC_MINUTE = 1051,
        IDC_COPY_FORWARD = 1040,
        IDC_MONDAY = 1075,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnAutoFill();

    QLineEdit* m_editAddress;
    QLineEdit* m_editAddressAgain;
    QLineEdit* m_editHour;
    QLineEdit* m_editMinute;
    QCheckBox* m_checkDay[7]; // Monday to Sunday
};
