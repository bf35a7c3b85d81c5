#pragma once
#include "desktop/pages/line_setup2.h"
#include "qt/pages/setup_page.h"

// Ring count before the device answers, its monitor speaker, and a display of
// the PC's date and time. The rules are LineSetup2Logic's.
class CDialogLineSetup2 : public CSetupPage {
    Q_OBJECT
public:
    CDialogLineSetup2(QWidget* owner, LineSetup2Logic& logic);

private:
    QLineEdit* m_editDateTime;
};
