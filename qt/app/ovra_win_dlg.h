#pragma once
#include <string>

#include <QIcon>

#include "desktop/app/main_window.h"
#include "qt/frame/app_base.h"

class QAction;
class QLabel;
class QMenuBar;

// The main window: the picture and the menu of OvraWinLogic's table (the
// about entry also on the picture's context menu, where the system menu's is
// out of reach). Closing it ends the program.
class COvraWinDlg : public CMainDialog {
    Q_OBJECT
public:
    COvraWinDlg(QWidget* owner, OvraWinLogic& logic);
    ~COvraWinDlg() override;

    // The settings items live in the store that the application owns.
    CZelData (&m_items)[kItemCount];

    void ShowStatus(const std::string& text, bool showBox) override;

    // The action of menu command `id` (null when there is none).
    QAction* CommandAction(int id) const;
    QMenuBar* MenuBar() const { return m_menuBar; }

private:
    void BuildMenu();
    void BuildPictureMenu();

    QIcon m_hIcon;
    QMenuBar* m_menuBar = nullptr;
    QLabel* m_picture = nullptr;
};
