#pragma once
#include "gui/pages/setup_page.h"
#include "core/platform/clock.h"

class QButtonGroup;
class QRadioButton;

// Ring count before the device answers, its monitor speaker, and a display of
// the PC's date and time (the device clock is set by every apply).
class CDialogLineSetup2 : public CSetupPage {
    Q_OBJECT
public:
    explicit CDialogLineSetup2(QWidget* owner);

    int m_nRing = 1;     // 0: 1 ring (1026), 1: 2 rings (1032), 2: 5 rings (1027)
    int m_nSpeaker = 0;  // 0: on (1028), 1: off (1029)
    platform::Clock* m_clock;  // the PC clock shown by "日時取得"

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnGetDateTime();

    QButtonGroup* m_ringGroup;
    QButtonGroup* m_speakerGroup;
    QLineEdit* m_editDateTime;
};
