#include "qt/app/ovra_win_dlg.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>

#include "desktop/window_texts.h"
#include "qt/frame/frame.h"

COvraWinDlg::COvraWinDlg(QWidget* owner, OvraWinLogic& logic)
    : CMainDialog(owner, logic),
      m_items(logic.Context().store.m_items),
      m_hIcon(QStringLiteral(":/ovra/ovra_icon.png")) {
    // A top-level window of its own, shown in the task bar, fixed in size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(frame::AppName());
    setWindowIcon(m_hIcon);

    m_picture = new QLabel(this);
    m_picture->setPixmap(QPixmap(QStringLiteral(":/ovra/ovra_main.png")));
    SetControlId(m_picture, IDB_MAIN_PICTURE);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picture);
    BuildMenu();
    layout->setMenuBar(m_menuBar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    BuildPictureMenu();
}

COvraWinDlg::~COvraWinDlg() = default;

void COvraWinDlg::BuildMenu() {
    // Each command reaches the logic through its ID.
    m_menuBar = new QMenuBar(this);
    for (const OvraWinLogic::Menu& menu : OvraWinLogic::MenuTable()) {
        QMenu* popup = m_menuBar->addMenu(QString::fromUtf8(menu.title));
        for (const OvraWinLogic::Command& command : menu.commands) {
            if (command.id == 0) {
                popup->addSeparator();
                continue;
            }
            QAction* action = popup->addAction(QString::fromUtf8(command.text));
            ConnectCommand(action, command.id);
            action->setEnabled(command.handler != nullptr);
        }
    }
}

void COvraWinDlg::BuildPictureMenu() {
    // The old system-menu entry: window managers own that menu here, so the
    // same entry opens from a right click on the window's picture.
    auto* about = new QAction(QStringLiteral(TXT_MAIN_ABOUT_ENTRY), m_picture);
    ConnectCommand(about, IDM_ABOUTBOX);
    m_picture->addAction(about);
    m_picture->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction* COvraWinDlg::CommandAction(int id) const { return FindCommand(m_menuBar, id); }

void COvraWinDlg::ShowStatus(const std::string& text, bool showBox) {
    repaint();
    if (showBox) frame::MessageBox(this, text);
}
