/*
 * Builds the maintenance console window. It has a list of output lines that cannot be selected and
 * always shows its vertical scrollbar, a command row with the edit and the send and save buttons,
 * and a menu bar whose actions carry command ids. Each control and action gets an id through
 * SetControlId or ConnectCommand, so the logic reaches it by id. CommandAction looks an action up
 * again by id under m_menuBar.
 */
#include "qt/maintenance/debug_dlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/window_texts.h"

CDialogDebug::CDialogDebug(QWidget* owner, DebugLogic& logic) : CLogicDialog(owner, logic), m_console(logic) {
    SetCaption(QStringLiteral(TXT_CONSOLE_TITLE));

    m_list = new QListWidget(this);
    // Rows only display output; a click selects nothing.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With sorting off, lines stay in the order they were added.
    m_list->setSortingEnabled(false);
    m_list->setMinimumSize(600, 320);
    SetControlId(m_list, IDC_CONSOLE_OUTPUT);

    m_edit = new QLineEdit(this);
    SetControlId(m_edit, IDC_CONSOLE_COMMAND);

    m_btnSend = new QPushButton(QStringLiteral(TXT_CONSOLE_SEND), this);
    // With autoDefault off, the button does not become the default when it takes focus, so Enter
    // is not turned into a press of it.
    m_btnSend->setAutoDefault(false);
    SetControlId(m_btnSend, IDC_CONSOLE_SEND);

    m_btnSave = new QPushButton(QStringLiteral(TXT_CONSOLE_SAVE), this);
    m_btnSave->setAutoDefault(false);
    SetControlId(m_btnSave, IDC_CONSOLE_SAVE);

    auto* commandRow = new QHBoxLayout;
    commandRow->setSpacing(8);
    // Stretch factor 1 gives the edit all spare width, and the buttons keep their natural size.
    commandRow->addWidget(m_edit, 1);
    commandRow->addWidget(m_btnSend);
    commandRow->addWidget(m_btnSave);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 10);
    layout->setSpacing(8);
    // Must run before setMenuBar, because m_menuBar is only created inside BuildMenu.
    BuildMenu();
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_list, 1);
    layout->addLayout(commandRow);
}

CDialogDebug::~CDialogDebug() = default;

void CDialogDebug::BuildMenu() {
    m_menuBar = new QMenuBar(this);
    // Takes a QWidget so that both a QMenu and the QMenuBar can receive actions. Each action is
    // parented to its menu and is destroyed with it.
    auto add = [this](QWidget* menu, int id, const char* text) {
        auto* action = new QAction(QString::fromUtf8(text), menu);
        ConnectCommand(action, id);
        menu->addAction(action);
    };
    QMenu* device = m_menuBar->addMenu(QStringLiteral(TXT_CONSOLE_MENU_DEVICE));
    add(device, ID_CONSOLE_FORMAT, TXT_CONSOLE_MENU_FORMAT);
    add(device, ID_CONSOLE_ERASE, TXT_CONSOLE_MENU_ERASE);
    add(device, ID_CONSOLE_SET_CLOCK, TXT_CONSOLE_MENU_SET_CLOCK);
    add(device, ID_CONSOLE_READ_CLOCK, TXT_CONSOLE_MENU_READ_CLOCK);
    add(device, ID_CONSOLE_SEND_FILE, TXT_CONSOLE_MENU_SEND_FILE);
    add(device, ID_CONSOLE_SERIAL_NO, TXT_CONSOLE_MENU_SERIAL_NO);

    QMenu* files = m_menuBar->addMenu(QStringLiteral(TXT_CONSOLE_MENU_FILES));
    add(files, ID_CONSOLE_LOAD_FILE, TXT_CONSOLE_MENU_LOAD_FILE);
    add(files, ID_CONSOLE_SAVE_FILE, TXT_CONSOLE_MENU_SAVE_FILE);

    // Added straight to the bar, so it is a top-level item with no drop-down.
    add(m_menuBar, ID_CONSOLE_DECODE_LOG, TXT_CONSOLE_MENU_DECODE_LOG);
}

QAction* CDialogDebug::CommandAction(int id) const { return FindCommand(m_menuBar, id); }
