#pragma once
#include "qt/frame/logic_dialog.h"

class QPushButton;

// The about box: the icon, the maker's name, the version button and OK. What
// the version button shows and opens is AboutLogic's.
class CAboutDlg : public CLogicDialog {
    Q_OBJECT
public:
    CAboutDlg(QWidget* owner, IWindowLogic& logic);

    QPushButton* m_btnVersion = nullptr;
};
