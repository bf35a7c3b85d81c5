#pragma once
#include "desktop/maintenance/firmup.h"
#include "qt/frame/logic_dialog.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

// The firmware transfer's progress window: the bar, the stop button and the
// status line. The transfer and the stop are FirmupLogic's.
class CDialogFirmup : public CLogicDialog {
    Q_OBJECT
public:
    CDialogFirmup(QWidget* owner, FirmupLogic& logic);

    QLineEdit* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_btnStop = nullptr;
};
