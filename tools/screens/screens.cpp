/*
 * Builds each window the tool pictures, filled with sample content and left visible, without
 * touching a device. All() is the ordered table of named builders; each builder returns a
 * top-level widget that the caller grabs with Grab() or shows live, then closes and deletes.
 * Dialogs get their logic object through WithLogic, which hands ownership to the window, and
 * appear through Opened (the dialog's modeless creation) or Shown (a plain show that skips the
 * opening step). Settings pages first load SampleSettings into the application's shared store, so
 * the store is rewritten on each such build. Menus are detached from their window and popped up so
 * they can be grabbed alone.
 */
#include "tools/screens/screens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "core/device/clock_check.h"
#include "core/maintenance/console.h"
#include "core/maintenance/file_reason.h"
#include "core/maintenance/firmware.h"
#include "core/settings/table_check.h"
#include "desktop/check_words.h"
#include "core/platform/codepage.h"
#include "core/platform/user_paths.h"
#include "desktop/app/about.h"
#include "desktop/app/main_window.h"
#include "desktop/window_texts.h"
#include "qt/app/about_dlg.h"
#include "qt/app/ovra_win_app.h"
#include "qt/app/ovra_win_dlg.h"
#include "qt/frame/dialog_message.h"
#include "qt/frame/frame.h"
#include "qt/maintenance/debug_dlg.h"
#include "qt/maintenance/firmup_dlg.h"
#include "qt/maintenance/serial_no_edit_dlg.h"
#include "qt/pages/line_setup1.h"
#include "qt/pages/line_setup2.h"
#include "qt/pages/report_setup.h"
#include "qt/pages/restore_dlg.h"
#include "qt/pages/setup_list.h"
#include "qt/pages/smtp_setup.h"
#include "qt/pages/trans_mail_setup.h"
#include "qt/pages/trans_mail_test_dlg.h"
#include "tests/support/fixtures/valid_settings.h"

namespace screens {

namespace {

// The single context held by the application object; every builder that takes it shares the same
// one.
DesktopContext& Ctx() { return theApp.m_context; }

// A window around a logic of its own (no flow holds it).
template <class Window, class Logic, class... Args>
Window* WithLogic(Args&&... args) {
    auto logic = std::make_unique<Logic>(std::forward<Args>(args)...);
    // The window takes a reference to the logic before the logic's unique_ptr is handed over;
    // moving the pointer does not move the object, so the reference stays valid while the window
    // owns it.
    auto* window = new Window(nullptr, *logic);
    window->KeepLogic(std::move(logic));
    return window;
}

// The main window's menu `index` as it drops down (the window lives on as
// the menu's parent until the menu is deleted).
QWidget* MainMenu(int index) {
    // The whole main window is built only to take one of its menus; it is never shown.
    auto* window = WithLogic<COvraWinDlg, OvraWinLogic>(Ctx());
    QMenu* menu = window->MenuBar()->actions().at(index)->menu();
    // With no parent and the Popup flag the menu becomes its own top-level window, so grabbing it
    // yields only the dropped-down list and deleting it does not delete the window.
    menu->setParent(nullptr, Qt::Popup);
    // Deleting the returned menu thus also frees the window later; the window is the connection's
    // context, so the connection goes away if the window is deleted first.
    QObject::connect(menu, &QObject::destroyed, window, [window] { window->deleteLater(); });
    return Popped(menu);
}

// Passes its text to the box builder unchanged, where Box passes its UTF-8 literal through J
// first; used for texts the program's own formatters produce. Either way the box is shown as soon
// as it is built.
QWidget* BoxText(const std::string& cp932) {
    QMessageBox* box = frame::BuildMessageBox(nullptr, cp932, frame::BoxKind::Ok).release();
    box->show();
    return box;
}

QWidget* Box(const char* utf8, frame::BoxKind kind) {
    QMessageBox* box = frame::BuildMessageBox(nullptr, J(utf8), kind).release();
    box->show();
    return box;
}

// A window shown as it looks in the middle of its work (its opening step,
// which would talk to the device, is not run).
QWidget* Shown(CDialog* dialog) {
    // Only show() runs, so no CreateModeless and no opening work; callers set the controls
    // themselves before or after.
    dialog->show();
    return dialog;
}

QWidget* ConsoleMenu(int index) {
    // Same detaching as MainMenu, but from the console window, which is likewise never shown.
    auto* window = WithLogic<CDialogDebug, DebugLogic>(Ctx());
    QMenu* menu = window->MenuBar()->actions().at(index)->menu();
    menu->setParent(nullptr, Qt::Popup);
    QObject::connect(menu, &QObject::destroyed, window, [window] { window->deleteLater(); });
    return Popped(menu);
}

// Settings as read from a device: the valid set as its pages show it, with
// mail addresses and an account of example.com, which the pictures (the
// README's among them) show a reader, and two edits not yet applied (so the
// list shows its change marks). What the pages store besides is left unread:
// the pictures of the pages store it, and the list shows those change marks too.
void SampleSettings() {
    // Example values layered over the valid set; because they are read after it, they win for any
    // item both lists name.
    const struct {
        int item;
        const char* value;
    } pictured[] = {
        {kItemSmtpAccount, "ovra-user"},
        {kItemSmtpPassword, "mailpass1"},
        {kItemSmtpServer, "smtp.example.com"},
        {kItemSenderAddress, "ovra@example.com"},
        {kItemForwardAddress1, "fax@example.com"},
        {kItemForwardAddress2, "fax2@example.com"},
        {kItemNotifyAddress, "notify@example.com"},
        {kItemReportAddress, "report@example.com"},
        {kItemReportHour, "8"},
        {kItemReportWednesday, "1"},
        {kItemReportFriday, "1"},
    };
    // Stores a value both as the device's reading and as the working value, so the pair agrees and
    // the item counts as unchanged.
    auto read = [](int item, const char* value) {
        theApp.m_store.m_strWorkValue[item] = J(value);
        theApp.m_store.m_items[item].m_strValue = J(value);
    };
    // Items whose onPage flag is false keep whatever the store already held.
    for (const ValidSetting& v : ValidSettings())
        if (v.onPage) read(v.item, v.value);
    for (const auto& v : pictured) read(v.item, v.value);
    // These two working values are set after the readings and differ from them, giving the two
    // pending edits; the password, read as mailpass1, now stands as newpass.
    theApp.m_store.m_strWorkValue[kItemRingCount] = "5";
    theApp.m_store.m_strWorkValue[kItemSmtpPassword] = "newpass";
}

template <class Page, class Logic>
QWidget* SettingsPage(bool navi) {
    // Runs on every page build, so each page starts from the same store state whatever earlier
    // screens changed.
    SampleSettings();
    auto* page = WithLogic<Page, Logic>(Ctx());
    // The flag is set before opening, so the page opens in the mode it selects; each page appears
    // twice in All(), once per value.
    page->Page().m_bNavi = navi;
    return Opened(page);
}

// Two backups as a device that was written to twice would have them.
std::vector<pages::RestoreChoice> SampleBackups() {
    // tm_year counts from 1900 and tm_mon from 0, so the first backup is 2026-12-12 21:45:02.
    std::vector<pages::RestoreChoice> choices(2);
    choices[0].file.time.tm_year = 126;
    choices[0].file.time.tm_mon = 11;
    choices[0].file.time.tm_mday = 12;
    choices[0].file.time.tm_hour = 21;
    choices[0].file.time.tm_min = 45;
    choices[0].file.time.tm_sec = 2;
    choices[0].readable = true;
    // The second copies the first and changes only day and hour, giving 2026-12-01 09:45:02, the
    // time the restore question box names.
    choices[1] = choices[0];
    choices[1].file.time.tm_mday = 1;
    choices[1].file.time.tm_hour = 9;
    // Three changes with the item numbers 15, 23 and 20 that the restore question's text also
    // lists; only the second backup has any.
    choices[1].plan.changes = {{15, "2", "5"}, {23, "new", "old"}, {20, J("smtp.example.com"), J("smtp.old.example.jp")}};
    return choices;
}

} // namespace

// Add a window with one line: {"name", [] { return Opened(new CDialogX); }}.
const std::vector<Screen>& All() {
    // Built once on first call. A screen's place in this list gives its NN in the file names,
    // counted from 1 over the whole list even when only some names are asked for, so inserting an
    // entry renumbers those after it.
    static const std::vector<Screen> all = {
        {"main_window", [] { return Opened(WithLogic<COvraWinDlg, OvraWinLogic>(Ctx())); }},
        {"menu_navi", [] { return MainMenu(0); }},
        {"menu_settings", [] { return MainMenu(1); }},
        {"menu_check", [] { return MainMenu(2); }},
        {"menu_help", [] { return MainMenu(3); }},
        {"about", [] { return Opened(WithLogic<CAboutDlg, AboutLogic>(Ctx())); }},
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
        {"message_window_progress",
         [] {
             auto* w = new CDialogMessage;
             w->m_strText = J("Ovraと通信中・・");
             // Opened first; the stop offer, with a callback that does nothing, and the progress
             // text are then applied to the opened window.
             QWidget* shown = Opened(w);
             w->OfferStop([] {});
             w->SetProgress(QString::fromUtf8("受信 12288 バイト／全体 40960 バイト (30%)"));
             return shown;
         }},
        // Shown by a close request during a console write, which shows no window of its own.
        {"message_window_on_close",
         [] {
             auto* w = new CDialogMessage;
             w->m_strText = J(TXT_MESSAGE_BUSY);
             // The text is registered before the close request; sendEvent delivers the QCloseEvent
             // at once, so the window shows that text without being opened through Opened.
             w->ShowOnClose(TXT_WAIT_CANNOT_STOP);
             QCloseEvent close;
             QCoreApplication::sendEvent(w, &close);
             return static_cast<QWidget*>(w);
         }},
        {"box_message", [] { return Box("Ovraに接続できません。", frame::BoxKind::Ok); }},
        {"box_already_running", [] { return Box("Ovraは既に起動しています。", frame::BoxKind::Ok); }},
        {"box_yes_no", [] { return Box("メール送信の動作確認をします。\r\nよろしいですか？", frame::BoxKind::YesNo); }},
        {"box_update_done", [] { return Box("更新が完了しました。", frame::BoxKind::Ok); }},
        {"box_clock_differs",
         [] {
             // A clock check result built by hand, so the box shows exactly the text
             // ClockCheckText makes for a differing clock.
             ClockCheck check;
             check.result = ClockCheck::Differs;
             check.difference = 3600;
             check.text = "2031/03/07 08:05:03";
             return BoxText(ClockCheckText(check));
         }},
        {"box_check_report",
         [] {
             // Two mismatched items with an agreed read; FailedCheckText turns them and a backup
             // path under the state folder into the box text.
             settings::TableCheck check;
             check.read = AgreedRead::Agreed;
             check.mismatches = {{kItemRingCount, "5", "2"}, {kItemSmtpPassword, "new", "old"}};
             return BoxText(settings::FailedCheckText(
                 check, platform::ZelStateDir() + "backups/OV2024-001234/20261213-185219.txt", kDesktopCheckWords));
         }},
        {"box_file_reason",
         [] {
             return BoxText(WithReason("システムログ出力が保存できません", {platform::FileReason::Kind::Denied}));
         }},
        {"box_port_missing", [] { return Box("Ovraに接続できません。\r\nCOM3 (/dev/ttyUSB7) が見つかりません。", frame::BoxKind::Ok); }},
        {"file_dialog_firmware",
         [] {
             FileDialogSpec spec = FirmwareFileDialog();
             // The spec's folder is replaced by the user's documents folder before the dialog is
             // built from it.
             spec.folder = platform::DocumentsFolder();
             QFileDialog* dialog = frame::BuildFileDialog(nullptr, spec).release();
             dialog->show();
             return dialog;
         }},
        {"file_dialog_console_log",
         [] {
             // A folder with a few files, so that every column shows something.
             static const std::string folder = (QDir::tempPath() + QStringLiteral("/ovra-screens-files")).toStdString();
             // mkpath also succeeds when the folder already exists, so repeated runs reuse it;
             // WriteOnly truncates each file, and a file that cannot be opened is skipped without
             // a message.
             QDir().mkpath(QString::fromStdString(folder));
             for (const char* name : {"ログ保存.txt", "ovrafirm.mot", "Ovra_syslog.bin"}) {
                 QFile file(QDir(QString::fromStdString(folder)).filePath(QString::fromUtf8(name)));
                 // A fixed time, so the picture is the same on every run.
                 if (file.open(QIODevice::WriteOnly)) {
                     file.write("S0\r\n");
                     file.flush();
                     // The time is set after the write is flushed, since a later write to the file
                     // would change it again.
                     file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(9, 0)), QFileDevice::FileModificationTime);
                 }
             }
             FileDialogSpec spec = ConsoleLogSaveDialog();
             spec.folder = folder;
             QFileDialog* dialog = frame::BuildFileDialog(nullptr, spec).release();
             dialog->show();
             return dialog;
         }},
        {"mail_test",
         [] {
             auto* w = WithLogic<CDialogTransMailTest, TransMailTestLogic>(Ctx());
             // Output lines are appended before showing, so the window's first paint already holds
             // them.
             for (const char* l :
                  {"testmail start", "SMTP connect smtp.example.com:587", "AUTH OK", "MAIL FROM:<ovra@example.com>",
                   "RCPT TO:<report@example.com>", "DATA 250 OK", "Result:0", "RING 待機中・・・"})
                 w->View().AppendLine(IDC_MAIL_TEST_OUTPUT, l);
             return Shown(w);
         }},
        {"firmware_progress",
         [] {
             auto* w = WithLogic<CDialogFirmup, FirmupLogic>(Ctx(), std::string());
             // Controls are set through the view after building and before Shown, as in the mail
             // test.
             w->View().SetText(IDC_FIRMUP_STATUS, "Ovraファームを更新中・・。(00200/00250)");
             w->View().SetProgress(IDC_FIRMUP_PROGRESS, 80);
             return Shown(w);
         }},
        {"firmware_writing_refused",
         [] {
             // Progress at 100 with Stop disabled and the cannot-stop note set, all applied before
             // the window is shown.
             auto* w = WithLogic<CDialogFirmup, FirmupLogic>(Ctx(), std::string());
             w->View().SetText(IDC_FIRMUP_STATUS, "Ovraファームを書き込み中・・。(03)");
             w->View().SetProgress(IDC_FIRMUP_PROGRESS, 100);
             w->View().Enable(IDC_FIRMUP_STOP, false);
             w->View().SetText(IDC_FIRMUP_NOTE, TXT_FIRMUP_CANNOT_STOP);
             return Shown(w);
         }},
        {"setup_guide", [] { return Opened(WithLogic<CDialogSetupGuide, SetupGuideLogic>()); }},
        {"line_setup1_navi", [] { return SettingsPage<CDialogLineSetup1, LineSetup1Logic>(true); }},
        {"line_setup1", [] { return SettingsPage<CDialogLineSetup1, LineSetup1Logic>(false); }},
        {"line_setup2_navi", [] { return SettingsPage<CDialogLineSetup2, LineSetup2Logic>(true); }},
        {"line_setup2", [] { return SettingsPage<CDialogLineSetup2, LineSetup2Logic>(false); }},
        {"smtp_setup_navi", [] { return SettingsPage<CDialogSmtpSetup, SmtpSetupLogic>(true); }},
        {"smtp_setup", [] { return SettingsPage<CDialogSmtpSetup, SmtpSetupLogic>(false); }},
        {"trans_mail_setup_navi", [] { return SettingsPage<CDialogTransMailSetup, TransMailSetupLogic>(true); }},
        {"trans_mail_setup", [] { return SettingsPage<CDialogTransMailSetup, TransMailSetupLogic>(false); }},
        {"report_setup_navi", [] { return SettingsPage<CDialogReportSetup, ReportSetupLogic>(true); }},
        {"report_setup", [] { return SettingsPage<CDialogReportSetup, ReportSetupLogic>(false); }},
        {"setup_list_navi", [] { return SettingsPage<CDialogSetupList, SetupListLogic>(true); }},
        {"setup_list", [] { return SettingsPage<CDialogSetupList, SetupListLogic>(false); }},
        // Shown without its opening step, which would start the apply.
        {"setup_wait", [] { return Shown(WithLogic<CDialogSetupWait, SetupWaitLogic>()); }},
        {"setup_wait_step",
         [] {
             auto* w = WithLogic<CDialogSetupWait, SetupWaitLogic>();
             QWidget* shown = Shown(w);
             // After Shown, the step and note labels are found by their control ids and given the
             // writing texts.
             w->Item<QLabel>(IDC_WAIT_STEP)->setText(QString::fromUtf8(TXT_WAIT_STEP_WRITING));
             w->Item<QLabel>(IDC_WAIT_NOTE)->setText(QString::fromUtf8(TXT_WAIT_CANNOT_STOP));
             return shown;
         }},
        {"setup_post", [] { return Opened(WithLogic<CDialogSetupPost, SetupPostLogic>()); }},
        {"restore",
         [] { return Opened(WithLogic<CDialogRestore, pages::RestoreLogic>(Ctx(), SampleBackups())); }},
        {"box_restore_question",
         [] {
             // A fixed text rather than one formatted from SampleBackups, though it names the
             // second backup's time and changes.
             return Box("2026/12/01 09:45:02 のバックアップに\r\nOvraの設定を戻します。\r\n"
                        "変わる項目（パスワードは *）：\r\n\r\n"
                        "[15] その他の設定/着信ベル回数: 2 → 5\r\n"
                        "[20] 接続設定/SMTP: smtp.example.com → smtp.old.example.jp\r\n"
                        "[23] 接続設定/SMTP認証Pass: * → *\r\n\r\n"
                        "よろしいですか？",
                        frame::BoxKind::YesNo);
         }},
        {"console",
         [] {
             auto* w = WithLogic<CDialogDebug, DebugLogic>(Ctx());
             for (const char* l : {"09:05:03 ZEL Ovra Version 1.20", "09:05:04 T?", "09:05:04 26/12/12 09:05:04",
                                   "09:05:10 RING 待機中・・・", "09:06:41 RING 着信", "09:06:58 FAX 受信完了 2ページ",
                                   "09:07:02 mail send Result:0"})
                 w->View().AppendLine(IDC_CONSOLE_OUTPUT, l);
             // The command line holds typed text, so the input field is pictured non-empty.
             w->m_edit->setText(QStringLiteral("his"));
             return Shown(w);
         }},
        {"console_menu_device", [] { return ConsoleMenu(0); }},
        {"console_menu_files", [] { return ConsoleMenu(1); }},
        {"serial_number",
         [] {
             auto* w = WithLogic<CDialogSerialNoEdit, SerialNoEditLogic>(Ctx());
             // A sample serial number typed into the field, so the edit is pictured filled.
             w->m_edit->setText(QStringLiteral("OV2024-001234"));
             return Shown(w);
         }},
    };
    return all;
}

QWidget* Opened(CDialog* dialog) {
    // CreateModeless is the dialog's own opening, unlike Shown, which only calls show().
    dialog->CreateModeless();
    return dialog;
}

QWidget* Popped(QMenu* menu) {
    // popup() places the menu's top-left corner at the screen origin and shows it.
    menu->popup(QPoint(0, 0));
    return menu;
}

QPixmap Grab(QWidget* window) {
    // A window given a size of its own (the file dialog) is shown at it.
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    // Lets pending layout and paint events run, so the grab shows the settled window.
    QApplication::processEvents();
    return window->grab();
}

} // namespace screens
