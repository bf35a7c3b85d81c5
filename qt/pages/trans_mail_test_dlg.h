#pragma once
#include "desktop/pages/trans_mail_test.h"
#include "qt/frame/logic_dialog.h"

class QListWidget;

// The mail sending test window: the list of the device's lines, nothing
// else. What it sends, reads and tells is TransMailTestLogic's.
class CDialogTransMailTest : public CLogicDialog {
    Q_OBJECT
public:
    CDialogTransMailTest(QWidget* owner, TransMailTestLogic& logic);

    QListWidget* m_list = nullptr;
};
