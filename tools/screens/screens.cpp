#include "tools/screens/screens.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "core/platform/codepage.h"
#include "gui/app/about_dlg.h"
#include "gui/app/ovra_win_app.h"
#include "gui/app/ovra_win_dlg.h"
#include "gui/frame/dialog_message.h"
#include "gui/frame/frame.h"
#include "gui/maintenance/debug_dlg.h"
#include "gui/maintenance/firmup_dlg.h"
#include "gui/maintenance/serial_no_edit_dlg.h"
#include "gui/pages/line_setup1.h"
#include "gui/pages/line_setup2.h"
#include "gui/pages/report_setup.h"
#include "gui/pages/setup_list.h"
#include "gui/pages/smtp_setup.h"
#include "gui/pages/trans_mail_setup.h"
#include "gui/pages/trans_mail_test_dlg.h"

namespace screens {

namespace {

// The main window's menu `index` as it drops down (the window lives on as
// the menu's parent until the menu is deleted).
QWidget* MainMenu(int index) {
    auto* window = new COvraWinDlg;
    QMenu* menu = window->MenuBar()->actions().at(index)->menu();
    menu->setParent(nullptr, Qt::Popup);
    QObject::connect(menu, &QObject::destroyed, window, [window] { window->deleteLater(); });
    return Popped(menu);
}

QWidget* Box(const char* utf8, frame::BoxKind kind) {
    QMessageBox* box = frame::BuildMessageBox(nullptr, J(utf8), kind).release();
    box->show();
    return box;
}

// A window shown as it looks in the middle of its work (its opening step,
// which would talk to the device, is not run).
QWidget* Shown(CDialog* dialog) {
    dialog->show();
    return dialog;
}

QWidget* ConsoleMenu(int index) {
    auto* window = new CDialogDebug;
    QMenu* menu = window->MenuBar()->actions().at(index)->menu();
    menu->setParent(nullptr, Qt::Popup);
    QObject::connect(menu, &QObject::destroyed, window, [window] { window->deleteLater(); });
    return Popped(menu);
}

// Settings as read from a device, with two edits not yet applied (so the
// list shows its change marks).
void SampleSettings() {
    const struct {
        int index;
        const char* value;
    } values[] = {
        {kItemFaxId, "03-1234-5678"},
        {kItemFaxIdKind, "0"},
        {kItemRingCount, "2"},
        {kItemSpeaker, "1"},
        {kItemSmtpAccount, "ovra-user"},
        {kItemSmtpPassword, "mailpass1"},
        {kItemSmtpServer, "smtp.example.com"},
        {kItemSenderAddress, "ovra@example.com"},
        {kItemSmtpPort, "587"},
        {kItemForwardAddress1, "fax@example.com"},
        {kItemForwardAddress2, "fax2@example.com"},
        {kItemNotifyAddress, "notify@example.com"},
        {kItemReportAddress, "report@example.com"},
        {kItemReportHour, "8"},
        {kItemReportMinute, "30"},
        {kItemReportMonday, "1"},
        {kItemReportTuesday, "0"},
        {kItemReportWednesday, "1"},
        {kItemReportThursday, "0"},
        {kItemReportFriday, "1"},
        {kItemReportSaturday, "0"},
        {kItemReportSunday, "0"},
    };
    for (const auto& v : values) {
        theApp.m_store.m_strWorkValue[v.index] = J(v.value);
        theApp.m_store.m_items[v.index].m_strValue = J(v.value);
    }
    theApp.m_store.m_strWorkValue[kItemRingCount] = "5";
    theApp.m_store.m_strWorkValue[kItemSmtpPassword] = "newpass";
}

template <class Page>
QWidget* SettingsPage(bool navi) {
    SampleSettings();
    auto* page = new Page(nullptr);
    page->m_bNavi = navi;
    return Opened(page);
}

} // namespace

// Add a window with one line: {"name", [] { return Opened(new CDialogX); }}.
const std::vector<Screen>& All() {
    static const std::vector<Screen> all = {
        {"main_window", [] { return Opened(new COvraWinDlg); }},
        {"menu_navi", [] { return MainMenu(0); }},
        {"menu_settings", [] { return MainMenu(1); }},
        {"menu_check", [] { return MainMenu(2); }},
        {"menu_help", [] { return MainMenu(3); }},
        {"about", [] { return Opened(new CAboutDlg); }},
        {"message_window",
         [] {
             auto* w = new CDialogMessage;
             w->m_strText = J("Ovraと通信中・・");
             return Opened(w);
         }},
        {"message_window2",
         [] {
             auto* w = new CDialogMessage2;
             w->m_strText1 = J("ただいま起動中です。");
             w->m_strText2 = J("しばらくお待ちください・・・");
             return Opened(w);
         }},
        {"box_message", [] { return Box("Ovraに接続できません。", frame::BoxKind::Ok); }},
        {"box_already_running", [] { return Box("Ovraは既に起動しています。", frame::BoxKind::Ok); }},
        {"box_yes_no", [] { return Box("メール送信の動作確認をします。\r\nよろしいですか？", frame::BoxKind::YesNo); }},
        {"mail_test",
         [] {
             auto* w = new CDialogTransMailTest;
             for (const char* l :
                  {"testmail start", "SMTP connect smtp.example.com:587", "AUTH OK", "MAIL FROM:<ovra@example.com>",
                   "RCPT TO:<report@example.com>", "DATA 250 OK", "Result:0", "RING 待機中・・・"})
                 w->AddLine(J(l));
             return Shown(w);
         }},
        {"firmware_progress",
         [] {
             auto* w = new CDialogFirmup;
             w->SetStatus(J("Ovraファームを更新中・・。(00200/00250)"));
             w->SetProgress(80);
             return Shown(w);
         }},
        {"setup_guide", [] { return Opened(new CDialogSetupGuide(nullptr)); }},
        {"line_setup1_navi", [] { return SettingsPage<CDialogLineSetup1>(true); }},
        {"line_setup1", [] { return SettingsPage<CDialogLineSetup1>(false); }},
        {"line_setup2_navi", [] { return SettingsPage<CDialogLineSetup2>(true); }},
        {"line_setup2", [] { return SettingsPage<CDialogLineSetup2>(false); }},
        {"smtp_setup_navi", [] { return SettingsPage<CDialogSmtpSetup>(true); }},
        {"smtp_setup", [] { return SettingsPage<CDialogSmtpSetup>(false); }},
        {"trans_mail_setup_navi", [] { return SettingsPage<CDialogTransMailSetup>(true); }},
        {"trans_mail_setup", [] { return SettingsPage<CDialogTransMailSetup>(false); }},
        {"report_setup_navi", [] { return SettingsPage<CDialogReportSetup>(true); }},
        {"report_setup", [] { return SettingsPage<CDialogReportSetup>(false); }},
        {"setup_list_navi", [] { return SettingsPage<CDialogSetupList>(true); }},
        {"setup_list", [] { return SettingsPage<CDialogSetupList>(false); }},
        // Shown without its opening step, which would start the apply.
        {"setup_wait", [] { return Shown(new CDialogSetupWait(nullptr)); }},
        {"setup_post", [] { return Opened(new CDialogSetupPost(nullptr)); }},
        {"console",
         [] {
             auto* w = new CDialogDebug;
             for (const char* l : {"09:05:03 ZEL Ovra Version 1.20", "09:05:04 T?", "09:05:04 26/12/12 09:05:04",
                                   "09:05:10 RING 待機中・・・", "09:06:41 RING 着信", "09:06:58 FAX 受信完了 2ページ",
                                   "09:07:02 mail send Result:0"})
                 w->AddEntry(J(l));
             w->m_edit->setText(QStringLiteral("his"));
             return Shown(w);
         }},
        {"console_menu_device", [] { return ConsoleMenu(0); }},
        {"console_menu_files", [] { return ConsoleMenu(1); }},
        {"serial_number",
         [] {
             auto* w = new CDialogSerialNoEdit;
             w->m_edit->setText(QStringLiteral("OV2024-001234"));
             return Shown(w);
         }},
    };
    return all;
}

QWidget* Opened(CDialog* dialog) {
    dialog->CreateModeless();
    return dialog;
}

QWidget* Popped(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    return menu;
}

QPixmap Grab(QWidget* window) {
    window->adjustSize();
    QApplication::processEvents();
    return window->grab();
}

} // namespace screens
