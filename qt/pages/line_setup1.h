#pragma once
#include "desktop/pages/line_setup1.h"
#include "qt/pages/setup_page.h"

class QRadioButton;

// Line basic settings: the FAX-ID as the three-part FAX number of the line
// or as free text. The rules are LineSetup1Logic's.
class CDialogLineSetup1 : public CSetupPage {
    Q_OBJECT
public:
    CDialogLineSetup1(QWidget* owner, LineSetup1Logic& logic);

private:
    QLineEdit* m_editPart1;
    QLineEdit* m_editPart2;
    QLineEdit* m_editPart3;
    QLineEdit* m_editFree;
    QRadioButton* m_radioNumber;
    QRadioButton* m_radioFree;
};
