#pragma once
#include "desktop/maintenance/serial_no_edit.h"
#include "qt/frame/logic_dialog.h"

class QLineEdit;
class QPushButton;

// The product serial number window: the edit and its write button. What is
// read, what may be typed and what is written is SerialNoEditLogic's.
class CDialogSerialNoEdit : public CLogicDialog {
    Q_OBJECT
public:
    CDialogSerialNoEdit(QWidget* owner, SerialNoEditLogic& logic);

    QLineEdit* m_edit = nullptr;
    QPushButton* m_btnWrite = nullptr;

protected:
    void AfterInit() override;
};
