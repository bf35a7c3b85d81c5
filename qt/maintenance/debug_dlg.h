#pragma once
#include "desktop/maintenance/debug.h"
#include "qt/frame/logic_dialog.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;

// The maintenance console's window: the list of the device's lines, the
// command edit with its two buttons, and the menu of maintenance operations.
// What each does (and where the keyboard goes) is DebugLogic's.
class CDialogDebug : public CLogicDialog {
    Q_OBJECT
public:
    CDialogDebug(QWidget* owner, DebugLogic& logic);
    ~CDialogDebug() override;

    DebugLogic& Console() const { return m_console; }
    const std::vector<std::string>& Entries() const { return m_console.Entries(); }
    bool IsPolling() const { return m_console.IsPolling(); }
    // The action of menu command `id` (null when there is none).
    QAction* CommandAction(int id) const;
    QMenuBar* MenuBar() const { return m_menuBar; }

    QListWidget* m_list = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_btnSend = nullptr;
    QPushButton* m_btnSave = nullptr;

private:
    void BuildMenu();

    DebugLogic& m_console;
    QMenuBar* m_menuBar = nullptr;
};
