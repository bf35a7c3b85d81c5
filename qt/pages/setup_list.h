#pragma once
#include "desktop/pages/setup_list.h"
#include "qt/pages/setup_page.h"

class QTreeWidget;

// Every setting the pages edit in a three-column list, and the apply button.
// The rows, their marks and the checks are SetupListLogic's; the window fits
// its columns to the rows it was given.
class CDialogSetupList : public CSetupPage {
    Q_OBJECT
public:
    CDialogSetupList(QWidget* owner, SetupListLogic& logic);

    QTreeWidget* m_list;

protected:
    void AfterInit() override;

private:
    void FitList();
};

// Shown while the apply runs (once it is on screen); closes itself when it
// is done (SetupWaitLogic).
class CDialogSetupWait : public CLogicDialog {
    Q_OBJECT
public:
    CDialogSetupWait(QWidget* owner, SetupWaitLogic& logic);

protected:
    void AfterInit() override;
};
