#pragma once
#include "core/platform/clock.h"
#include "gui/pages/setup_page.h"

class QButtonGroup;
class QRadioButton;

// Ring count before the device answers, its monitor speaker, and a display of
// the PC's date and time (the device clock is set by every apply).
class CDialogLineSetup2 : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogLineSetup2(QWidget* owner);

    enum {
        IDC_RING1 = 1026,
        IDC_RING2 = 1032,
        IDC_RING5 = 1027,
        IDC_SPEAKER_ON = 1028,
        IDC_SPEAKER_OFF = 1029,
        IDC_GET_TIME = 1030,
        IDC_DATE_TIME = 1031,
    };

    int m_nRing = 1;          // 0: 1 ring, 1: 2 rings, 2: 5 rings
    int m_nSpeaker = 0;       // 0: on, 1: off
    platform::Clock* m_clock; // the PC clock shown by "日時取得"

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnGetDateTime();

    QButtonGroup* m_ringGroup;
    QButtonGroup* m_speakerGroup;
    QLineEdit* m_editDateTime;
};
