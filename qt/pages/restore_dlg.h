#pragma once
#include "desktop/pages/restore.h"
#include "qt/frame/logic_dialog.h"

class QPushButton;
class QTreeWidget;

// The restore window: the list of backups under its label, the restore and
// cancel buttons. What is listed, asked and restored is RestoreLogic's.
class CDialogRestore : public CLogicDialog {
    Q_OBJECT
public:
    CDialogRestore(QWidget* owner, pages::RestoreLogic& logic);
    ~CDialogRestore() override;

    QTreeWidget* m_list = nullptr;
    QPushButton* m_btnRestore = nullptr;
    QPushButton* m_btnCancel = nullptr;

protected:
    void AfterInit() override;
};
