/*
 * Builds the main window from a static menu table and binds each row to a member-function handler.
 * It defines the settings items when the dialog opens, and a one-shot timer then loads the device
 * settings. The constructor creates the picture, the menu bar and a right-click menu on the
 * picture. The maintenance handlers pass the application's device link and its user interface on
 * to free functions.
 */
#include "gui/app/ovra_win_dlg.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/maintenance/fax_rescue.h"
#include "core/maintenance/firmware.h"
#include "core/maintenance/system_log.h"
#include "core/platform/codepage.h"
#include "gui/app/about_dlg.h"
#include "gui/app/ovra_win_app.h"
#include "gui/frame/frame.h"
#include "gui/maintenance/firmup_dlg.h"
#include "gui/pages/line_setup1.h"
#include "gui/pages/line_setup2.h"
#include "gui/pages/report_setup.h"
#include "gui/pages/smtp_setup.h"
#include "gui/pages/trans_mail_setup.h"

namespace {
const char* const kUserSupportPage = "https://www.example.com/user_support.html";
} // namespace

// Built once on first call and shared by every window; the member-function pointers are bound to a
// window only in BuildMenu, so the table holds no window.
const std::vector<COvraWinDlg::Menu>& COvraWinDlg::MenuTable() {
    // {id, text, handler}; id 0 is a separator; no handler: shown disabled.
    static const std::vector<Menu> table = {
        {"設定ナビ(&G)",
         {
             {32804, "設定ナビ", &COvraWinDlg::OnSetupNavi},
         }},
        {"設定(&O)",
         {
             {32807, "回線の基本設定", &COvraWinDlg::RunSinglePage<CDialogLineSetup1>},
             {32845, "呼出回数・他の設定", &COvraWinDlg::RunSinglePage<CDialogLineSetup2>},
             {32810, "メール送信の設定", &COvraWinDlg::RunSinglePage<CDialogSmtpSetup>},
             {32811, "転送先と通知先の設定", &COvraWinDlg::RunSinglePage<CDialogTransMailSetup>},
             {32812, "通信レポートの送信設定", &COvraWinDlg::RunSinglePage<CDialogReportSetup>},
             {0, nullptr, nullptr},
             {32817, "設定内容の一覧表示と適用", &COvraWinDlg::OnSetupList},
         }},
        {"動作確認(&C)",
         {
             {32818, "メール送信の動作確認", &COvraWinDlg::OnMailTest},
         }},
        {"ヘルプ (&H)",
         {
             {32843, "ユーザーサポート・サイトへ", &COvraWinDlg::OnUserSupport},
             {32841, "本ソフトウェアのバージョン情報", &COvraWinDlg::OnAbout},
             {0, nullptr, nullptr},
             {32820, "ファームウェアのバージョン情報", &COvraWinDlg::OnFirmVersion},
             {32815, "ファームウェアの更新", &COvraWinDlg::OnFirmUpdate},
             {0, nullptr, nullptr},
             {32849, "最新受信データ救出 (保守用)", &COvraWinDlg::OnFaxRescue},
             {32848, "システムログ出力 (保守用)", &COvraWinDlg::OnSystemLog},
         }},
    };
    return table;
}

// m_items is a reference into theApp's store, so the global theApp must be constructed before any
// main window; InitInstance creates the window long after that.
COvraWinDlg::COvraWinDlg(QWidget* owner)
    : CMainDialog(owner), m_items(theApp.m_store.m_items), m_hIcon(QStringLiteral(":/ovra/ovra_icon.png")) {
    // A top-level window of its own, shown in the task bar, fixed in size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(frame::AppName());

    m_picture = new QLabel(this);
    m_picture->setPixmap(QPixmap(QStringLiteral(":/ovra/ovra_main.png")));
    SetControlId(m_picture, IDB_PICTURE);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picture);
    BuildMenu();
    // BuildMenu runs first so that m_menuBar is not null here.
    layout->setMenuBar(m_menuBar);
    // Fixes the window to the picture's size plus the menu bar, in line with the flags above,
    // which leave out a maximize button.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Runs after m_picture exists, because the context-menu action is parented to it.
    BuildPictureMenu();
}

COvraWinDlg::~COvraWinDlg() = default;

void COvraWinDlg::BuildMenu() {
    m_menuBar = new QMenuBar(this);
    for (const Menu& menu : MenuTable()) {
        QMenu* popup = m_menuBar->addMenu(QString::fromUtf8(menu.title));
        for (const Command& command : menu.commands) {
            if (command.id == 0) {
                popup->addSeparator();
                continue;
            }
            QAction* action = popup->addAction(QString::fromUtf8(command.text));
            SetCommandId(action, command.id);
            action->setEnabled(command.handler != nullptr);
            if (command.handler) {
                const Handler handler = command.handler;
                // The handler is captured by value and the connection uses this as its context, so
                // it is removed when the window is destroyed.
                connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
            }
        }
    }
}

void COvraWinDlg::BuildPictureMenu() {
    // The old system-menu entry: window managers own that menu here, so the
    // same entry opens from a right click on the window's picture.
    auto* about = new QAction(QStringLiteral("バージョン情報 OvraWin(&A)..."), m_picture);
    connect(about, &QAction::triggered, this, [this] { OnAbout(); });
    m_picture->addAction(about);
    // ActionsContextMenu makes a right click on the picture pop up the picture's actions, which
    // here is only the about entry.
    m_picture->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction* COvraWinDlg::CommandAction(int id) const { return FindCommand(m_menuBar, id); }

bool COvraWinDlg::OnInitDialog() {
    setWindowIcon(m_hIcon);
    // Replaces the application-name title set in the constructor.
    setWindowTitle(QStringLiteral("Ovra設定"));
    theApp.DefineItems();
    // Items are defined before the timer is armed, so the load in OnTimer finds them defined; the
    // load starts only once the event loop runs the timer after the dialog is open.
    SetTimer(kStartupTimer, 100);
    return true;
}

void COvraWinDlg::OnTimer(int id) {
    // The start-up load runs once, whether or not the device answers.
    KillTimer(id);
    IUserInterface& ui = theApp.m_com.Ui();
    // The message window is held in a local for the whole connect and load.
    auto window = ui.ShowMessageWindow(J("ただいま起動中です。"), J("しばらくお待ちください・・・"));
    // A failed connect leaves the settings unloaded, and since the timer was already killed there
    // is no retry.
    if (theApp.m_com.Connect()) theApp.m_store.LoadDeviceSettings(theApp.m_com, ui, false);
}

void COvraWinDlg::ShowStatus(const std::string& text, bool showBox) {
    // repaint paints at once instead of queueing, so the window is current before a modal message
    // box opens.
    repaint();
    if (showBox) frame::MessageBox(this, text);
}

void COvraWinDlg::OnUserSupport() { frame::OpenWebPage(QString::fromLatin1(kUserSupportPage)); }

void COvraWinDlg::OnAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void COvraWinDlg::OnFirmVersion() { ShowFirmwareVersion(theApp.m_com); }

void COvraWinDlg::OnFirmUpdate() {
    // When the update window returns true, the main window ends through EndDialog(IDCANCEL), and
    // so does the program.
    if (RunFirmwareUpdateWindow(this)) EndByCancel();
}

void COvraWinDlg::OnSystemLog() { RunSystemLogOutput(theApp.m_com, theApp.m_com.Ui()); }

void COvraWinDlg::OnFaxRescue() { RunFaxRescue(theApp.m_com, theApp.m_com.Ui()); }
