// OvraWin.exe's windows run in the test's own process as a user runs them:
// the main window with its start-up load and menu, the navigator forward and
// back, a single page, the list and the apply, the mail test, the firmware
// progress, the console and the serial number, each on its dialog template
// with the desktop layer's logic, against a device on a scripted line.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/codepage.h"
#include "core/settings/profile.h"
#include "desktop/app/about.h"
#include "desktop/app/main_window.h"
#include "desktop/maintenance/debug.h"
#include "desktop/maintenance/firmup.h"
#include "desktop/maintenance/serial_no_edit.h"
#include "desktop/pages/line_setup1.h"
#include "desktop/pages/line_setup2.h"
#include "desktop/pages/report_setup.h"
#include "desktop/pages/restore.h"
#include "desktop/pages/setup_flows.h"
#include "desktop/pages/setup_list.h"
#include "desktop/pages/smtp_setup.h"
#include "desktop/pages/trans_mail_setup.h"
#include "desktop/pages/trans_mail_test.h"
#include "desktop/window_texts.h"
#include "core/settings/settings_backup.h"
#include "tests/state_home.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fixtures/firmware_file.h"
#include "tests/support/helpers/item_tag.h"
#include "tests/support/fakes/scripted_line.h"
#include "tests/support/fakes/virtual_clock.h"
#include "tests/win32/dialog_template.h"
#include "tests/win32/driver.h"
#include "tests/win32/window_fixture.h"
#include "win32/app/window_factory.h"
#include "win32/frame/device_wait.h"
#include "win32/frame/dialog_window.h"
#include "win32/frame/wide_text.h"
#include "win32/frame/win32_user_interface.h"

namespace {

using win32test::UserScript;
using win32test::Window;

class WindowsTest : public WindowFixture {};

// The main window's picture is shown and fills the client area.
void ExpectPictureFillsTheWindow(const Window& w) {
    HWND picture = GetDlgItem(w.Handle(), IDB_MAIN_PICTURE);
    const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    RECT client{}, shown{};
    GetClientRect(w.Handle(), &client);
    GetWindowRect(picture, &shown);
    EXPECT_EQ(client.right, info.bmWidth);
    EXPECT_EQ(client.bottom, info.bmHeight);
    EXPECT_EQ(shown.right - shown.left, info.bmWidth);
    EXPECT_TRUE(IsWindowVisible(picture));
}

// Every control a window's logic names is on its template (or, for a
// command, in its menu): nothing the logic sets or waits for is missing.
TEST_F(WindowsTest, EveryLogicFindsItsControlsOnItsTemplate) {
    AboutLogic about(ctx);
    SetupGuideLogic guide;
    SetupPostLogic post;
    LineSetup1Logic line1(ctx);
    LineSetup2Logic line2(ctx);
    SmtpSetupLogic smtp(ctx);
    TransMailSetupLogic trans(ctx);
    ReportSetupLogic report(ctx);
    SetupListLogic list(ctx);
    SetupWaitLogic wait;
    TransMailTestLogic mailTest(ctx);
    FirmupLogic firmup(ctx, "x.mot");
    DebugLogic console(ctx);
    SerialNoEditLogic serial(ctx);
    OvraWinLogic main(ctx);
    pages::RestoreLogic restore(ctx, {});
    const IWindowLogic* logics[] = {&about, &guide,    &post,   &line1,   &line2,  &smtp, &trans,   &report,
                                    &list,  &mailTest, &wait,   &firmup,  &console, &serial, &main, &restore};
    for (const IWindowLogic* logic : logics) {
        const auto t = LoadDialogTemplate(logic->DialogId());
        ASSERT_TRUE(t.has_value()) << "no template " << logic->DialogId();
        HMENU menu = t->menu ? LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(t->menu)) : nullptr;
        for (int id : logic->ControlIds()) {
            const bool inMenu = menu && GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) != 0xFFFFFFFF;
            EXPECT_TRUE(t->Find(id) || inMenu) << "dialog " << logic->DialogId() << " lacks control " << id;
        }
        if (menu) DestroyMenu(menu);
    }
}

TEST_F(WindowsTest, MainWindowLoadsAtStartThenTheNavigatorGoesForwardAndBackToTheApply) {
    clock.SetLocalTime(2031, 3, 7, 9, 5, 3);
    OvraWinLogic main(ctx);
    UserScript user;
    user.ThenWhen(
            IDD_OVRAWIN_DIALOG, [this] { return store.m_bSettingsLoaded; },
            [](Window& w) {
                EXPECT_EQ(w.Title(), TXT_MAIN_CAPTION);
                ExpectPictureFillsTheWindow(w);
                w.Menu(ID_SETUP_NAVI);
            })
        .Then(IDD_SETUP_GUIDE, [](Window& w) { w.Enter(); })
        .Then(IDD_LINE_SETUP1,
              [](Window& w) {
                  EXPECT_EQ(w.Title(), "Ｏｖｒａ：設定ナビ  【回線の基本設定】");
                  EXPECT_EQ(w.Text(IDC_TITLE1), "【回線の基本設定】 → 呼出回数・他の設定  → メール送信の設定 → ");
                  EXPECT_EQ(w.Text(IDOK), "次項目へ進む");
                  EXPECT_TRUE(w.Enabled(IDC_BACK));
                  EXPECT_EQ(w.Text(IDC_FAX_PART1), "06");
                  EXPECT_TRUE(w.Checked(IDC_FAX_KIND_NUMBER));
                  w.Type(IDC_FAX_PART1, "03");
                  w.Type(IDC_FAX_PART2, "1234");
                  w.Type(IDC_FAX_PART3, "5678");
                  w.Click(IDOK);
              })
        .Then(IDD_LINE_SETUP2,
              [](Window& w) {
                  EXPECT_TRUE(w.Checked(IDC_RING2));
                  w.Click(IDC_RING5);
                  w.Click(IDC_BACK);
              })
        .Then(IDD_LINE_SETUP1,
              [](Window& w) {
                  // Opened afresh with what next stored.
                  EXPECT_EQ(w.Text(IDC_FAX_PART1), "03");
                  EXPECT_EQ(w.Text(IDC_FAX_PART3), "5678");
                  w.Enter();
              })
        .Then(IDD_LINE_SETUP2,
              [](Window& w) {
                  EXPECT_TRUE(w.Checked(IDC_RING2)); // the edit left with back is gone
                  w.Click(IDC_RING5);
                  w.Enter();
              })
        .Then(IDD_SMTP_SETUP, [](Window& w) { w.Enter(); })
        .Then(IDD_TRANS_MAIL_SETUP, [](Window& w) { w.Enter(); })
        .Then(IDD_REPORT_SETUP,
              [](Window& w) {
                  EXPECT_TRUE(w.Checked(IDC_MONDAY));
                  w.Enter();
              })
        .Then(IDD_SETUP_LIST,
              [](Window& w) {
                  EXPECT_EQ(w.Text(IDOK), TXT_LIST_APPLY);
                  const auto rows = w.Rows(IDC_SETTINGS_LIST);
                  ASSERT_EQ(rows.size(), 19u);
                  EXPECT_EQ(rows[1], (std::vector<std::string>{"", "(更新) FAX-ID", "03-1234-5678"}));
                  EXPECT_EQ(rows[3], (std::vector<std::string>{"", "(更新) ベル回数", "5回"}));
                  EXPECT_EQ(Marked(w), (std::vector<std::string>{"(更新) FAX-ID", "(更新) ベル回数"}));
                  w.Click(IDOK);
              })
        .Passing(IDD_SETUP_WAIT)
        .Then(IDD_SETUP_POST,
              [](Window& w) {
                  EXPECT_EQ(w.Title(), "Ｏｖｒａ：設定ナビ  【設定完了】");
                  w.Enter();
              })
        .Then(IDD_OVRAWIN_DIALOG, [](Window& w) {
            // Enter and Escape never close the main window; the close box does.
            w.Enter();
            w.Escape();
            w.Close();
        });
    EXPECT_EQ(windows.RunModal(main), 0);
    EXPECT_EQ(user.seen,
              (std::vector<int>{IDD_OVRAWIN_DIALOG, IDD_SETUP_GUIDE, IDD_LINE_SETUP1, IDD_LINE_SETUP2, IDD_LINE_SETUP1,
                                IDD_LINE_SETUP2, IDD_SMTP_SETUP, IDD_TRANS_MAIL_SETUP, IDD_REPORT_SETUP, IDD_SETUP_LIST,
                                IDD_SETUP_WAIT, IDD_SETUP_POST, IDD_OVRAWIN_DIALOG}));
    EXPECT_TRUE(device.Got("T=31,03,07,09,05,03"));
    EXPECT_EQ(device.table[kItemFaxId], "03-1234-5678");
    EXPECT_EQ(device.table[kItemRingCount], "5");
    EXPECT_EQ(device.table[kItemSerialNumber], "SN-0042"); // an unnamed slot goes back as read
    EXPECT_EQ(Item(kItemFaxId), "03-1234-5678");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// At any scale of the screen (scripts/test-windows runs this at 96 and at
// 144 DPI) the main window stands in the middle of the work area, and its
// picture grows with the screen's scale as the window's texts do.
TEST_F(WindowsTest, MainWindowStandsInTheMiddleWithItsPictureAtTheScreensScale) {
    auto* drawn = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_MAIN_PICTURE), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(drawn, nullptr);
    BITMAP original{};
    GetObjectW(drawn, sizeof original, &original);
    DeleteObject(drawn);
    OvraWinLogic main(ctx);
    UserScript user;
    user.ThenWhen(
        IDD_OVRAWIN_DIALOG, [this] { return store.m_bSettingsLoaded; },
        [&](Window& w) {
            HDC dc = GetDC(w.Handle());
            const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
            ReleaseDC(w.Handle(), dc);
            std::printf("at %d DPI\n", dpi);
            HWND picture = GetDlgItem(w.Handle(), IDB_MAIN_PICTURE);
            BITMAP info{};
            GetObjectW(reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)), sizeof info,
                       &info);
            EXPECT_EQ(info.bmWidth, MulDiv(original.bmWidth, dpi, 96));
            EXPECT_EQ(info.bmHeight, MulDiv(original.bmHeight, dpi, 96));
            ExpectPictureFillsTheWindow(w);
            RECT window{};
            GetWindowRect(w.Handle(), &window);
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(w.Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
            const RECT& work = monitor.rcWork;
            EXPECT_LE(std::abs((window.left - work.left) - (work.right - window.right)), 1)
                << "left " << window.left << ", right " << window.right;
            EXPECT_LE(std::abs((window.top - work.top) - (work.bottom - window.bottom)), 1)
                << "top " << window.top << ", bottom " << window.bottom;
            w.Close();
        });
    EXPECT_EQ(windows.RunModal(main), 0);
    EXPECT_EQ(user.seen, std::vector<int>{IDD_OVRAWIN_DIALOG});
}

TEST_F(WindowsTest, SinglePageChecksItsFieldsThenBackFromTheListAndCancelRevertEverything) {
    Loaded();
    UserScript user;
    user.Then(IDD_SMTP_SETUP,
              [](Window& w) {
                  EXPECT_EQ(w.Title(), TXT_SMTP_TITLE);
                  EXPECT_EQ(w.Text(IDC_TITLE1), "【メール送信の設定】→ 設定内容の一覧表示と適用 → 設定完了");
                  EXPECT_EQ(w.Text(IDC_TITLE2), "");
                  EXPECT_FALSE(w.Enabled(IDC_BACK));
                  EXPECT_EQ(w.Text(IDOK), TXT_BUTTON_NEXT);
                  EXPECT_TRUE(w.Checked(IDC_PORT_587));
                  w.Type(IDC_SMTP_ACCOUNT, "");
                  w.Click(IDOK);
              })
        .Then(IDD_SMTP_SETUP,
              [](Window& w) {
                  // The check failed: the page is still open.
                  w.Type(IDC_SMTP_ACCOUNT, "user02");
                  w.Click(IDC_PORT_25);
                  w.Enter();
              })
        .Then(
            IDD_SETUP_LIST,
            [](Window& w) {
                EXPECT_TRUE(w.Enabled(IDC_BACK));
                EXPECT_EQ(w.Text(IDC_TITLE1), "【設定内容の一覧表示と適用】 → 設定完了");
                EXPECT_EQ(Marked(w), (std::vector<std::string>{"(更新) メールアカウント名", "(更新) SMTPポート番号"}));
                w.Click(IDC_BACK);
            })
        .Then(IDD_SMTP_SETUP, [](Window& w) {
            EXPECT_EQ(w.Text(IDC_SMTP_ACCOUNT), "user02");
            EXPECT_TRUE(w.Checked(IDC_PORT_25));
            EXPECT_FALSE(w.Checked(IDC_PORT_587));
            w.Escape();
        });
    pages::RunSinglePage(ctx, IDD_SMTP_SETUP);
    EXPECT_EQ(Shown(), std::vector<std::string>{"メールアカウント名を入力してください。"});
    EXPECT_EQ(Work(kItemSmtpAccount), "user01");
    EXPECT_EQ(Work(kItemSmtpPort), "587");
    EXPECT_FALSE(device.Got("wrsetup"));
}

// Each page opens with the focus in its first field, an edit's text
// selected, so that the user types over it straight away.
TEST_F(WindowsTest, EveryPageOpensWithTheFocusInItsFirstField) {
    Loaded();
    const struct {
        int dialog;
        int item;
        const char* value; // the working value that decides the first field
        int focus;
    } cases[] = {
        {IDD_LINE_SETUP1, kItemFaxIdKind, "0", IDC_FAX_PART1},
        {IDD_LINE_SETUP1, kItemFaxIdKind, "1", IDC_FAX_FREE},
        {IDD_LINE_SETUP2, kItemRingCount, "2", IDC_RING2},
        {IDD_LINE_SETUP2, kItemRingCount, "5", IDC_RING5},
        {IDD_SMTP_SETUP, kItemSmtpAccount, "user01", IDC_SMTP_ACCOUNT},
        {IDD_TRANS_MAIL_SETUP, kItemForwardAddress1, "a@x.jp", IDC_FORWARD1},
        {IDD_REPORT_SETUP, kItemReportAddress, "r@x.jp", IDC_REPORT_ADDRESS},
        {IDD_SETUP_LIST, kItemSmtpAccount, "user01", IDC_SETTINGS_LIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " " + c.value);
        Work(c.item) = c.value;
        int focus = 0;
        bool wholeTextSelected = true; // an edit's; other controls have none
        UserScript user;
        user.Then(c.dialog, [&](Window& w) {
            focus = w.FocusId();
            HWND control = GetFocus();
            wchar_t className[16] = {};
            if (control) GetClassNameW(control, className, 16);
            if (lstrcmpiW(className, L"Edit") == 0) {
                DWORD start = 1, end = 0;
                SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                wholeTextSelected = start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(control));
            }
            w.Escape();
        });
        if (c.dialog == IDD_SETUP_LIST)
            pages::RunSetupList(ctx);
        else
            pages::RunSinglePage(ctx, c.dialog);
        EXPECT_EQ(user.seen, std::vector<int>{c.dialog});
        EXPECT_EQ(focus, c.focus);
        EXPECT_TRUE(wholeTextSelected);
    }
}

TEST_F(WindowsTest, ListRefusesAWrongValueThenAppliesFromTheMenuEntry) {
    Loaded();
    Work(kItemReportHour) = "24";
    UserScript user;
    user.Then(IDD_SETUP_LIST, [](Window& w) { w.Click(IDOK); }).Then(IDD_SETUP_LIST, [](Window& w) { w.Escape(); });
    pages::RunSetupList(ctx);
    EXPECT_EQ(Shown(), std::vector<std::string>{"通信レポート時刻の時間の設定値が間違っています。"});
    EXPECT_EQ(Work(kItemReportHour), "9"); // cancel reverted it
    boxes.shown.clear();

    Work(kItemReportHour) = "23";
    UserScript apply;
    apply.Then(IDD_SETUP_LIST, [](Window& w) { w.Enter(); })
        .Passing(IDD_SETUP_WAIT)
        .Then(IDD_SETUP_POST, [](Window& w) { w.Click(IDOK); });
    pages::RunSetupList(ctx);
    EXPECT_EQ(apply.seen, (std::vector<int>{IDD_SETUP_LIST, IDD_SETUP_WAIT, IDD_SETUP_POST}));
    EXPECT_EQ(device.table[kItemReportHour], "23");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(WindowsTest, RestoreWindowListsTheBackupsAndRestoresTheOneChosenByKeyboard) {
    TempDir state;
    ScopedStateHome home(state.Path());
    Loaded();
    Table older, newer;
    for (int k = 0; k < kItemCount; ++k) older[k] = newer[k] = device.table[k];
    older[kItemRingCount] = "5";
    VirtualClock when;
    when.SetLocalTime(2026, 12, 1, 10, 0, 5);
    ASSERT_TRUE(settings::WriteBackup(older, when.LocalTime(), ui));
    when.SetLocalTime(2026, 12, 10, 9, 0, 5);
    ASSERT_TRUE(settings::WriteBackup(newer, when.LocalTime(), ui));

    boxes.answers.push_back(true); // yes to what would change
    UserScript user;
    user.Then(IDD_RESTORE,
              [](Window& w) {
                  EXPECT_EQ(w.Title(), TXT_RESTORE_TITLE);
                  EXPECT_EQ(w.Columns(IDC_BACKUP_LIST),
                            (std::vector<std::string>{TXT_RESTORE_COLUMN_TIME, TXT_RESTORE_COLUMN_CHANGES}));
                  EXPECT_EQ(w.Rows(IDC_BACKUP_LIST), (std::vector<std::vector<std::string>>{
                                                         {"2026/12/10 09:00:05", "なし"},
                                                         {"2026/12/01 10:00:05", "1 項目"}}));
                  EXPECT_EQ(w.FocusId(), IDC_BACKUP_LIST);
                  w.DoubleClickRow(IDC_BACKUP_LIST, 0); // the newest: nothing to change, said so
              })
        .Then(IDD_RESTORE,
              [](Window& w) {
                  w.Key(VK_DOWN); // the older one
                  w.Enter();
              })
        .Passing(IDD_SETUP_WAIT)
        .Then(IDD_SETUP_POST, [](Window& w) { w.Click(IDOK); });
    pages::RunRestore(ctx);
    EXPECT_EQ(user.seen, (std::vector<int>{IDD_RESTORE, IDD_RESTORE, IDD_SETUP_WAIT, IDD_SETUP_POST}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"2026/12/10 09:00:05 のバックアップは\r\nOvraの今の設定と同じです。",
                                                 "2026/12/01 10:00:05 のバックアップに\r\nOvraの設定を戻します。\r\n"
                                                 "変わる項目（パスワードは *）：\r\n\r\n"
                                                 "[15] その他の設定/着信ベル回数: 2 → 5\r\n\r\n"
                                                 "よろしいですか？"}));
    EXPECT_EQ(device.table[kItemRingCount], "5");
    EXPECT_EQ(Work(kItemRingCount), "5");
}

// The main window asked to close during the bulk write (by the system, by
// another program) stays: the apply's wait window answers that it cannot
// stop, and the write runs to its end.
TEST_F(WindowsTest, CloseOfTheMainWindowDuringTheBulkWriteLeavesTheWriteWhole) {
    HWND mainWindow = nullptr;
    std::wstring note;
    const auto table = line.CurrentDevice();
    line.Device([&, table](const std::string& text) {
        // Half way through the table; it reaches the window at the next pump.
        if (text.rfind("[32]=", 0) == 0) PostMessageW(mainWindow, WM_CLOSE, 0, 0);
        // The read back after the restart: what the wait window says by now.
        if (text == "rdsetup" && device.Got("wrsetup")) {
            wchar_t buffer[200] = {};
            GetDlgItemTextW(win32::DialogWindow::ActiveHandle(), IDC_WAIT_NOTE, buffer, 200);
            note = buffer;
        }
        return table(text);
    });
    OvraWinLogic main(ctx);
    UserScript user;
    user.ThenWhen(
            IDD_OVRAWIN_DIALOG, [this] { return store.m_bSettingsLoaded; },
            [&](Window& w) {
                mainWindow = w.Handle();
                Work(kItemRingCount) = "5";
                Work(kItemFaxId) = "03-1234-5678";
                w.Menu(ID_SETUP_LIST);
            })
        .Then(IDD_SETUP_LIST, [](Window& w) { w.Click(IDOK); })
        .Passing(IDD_SETUP_WAIT)
        .Then(IDD_SETUP_POST, [](Window& w) { w.Enter(); })
        .Then(IDD_OVRAWIN_DIALOG, [](Window& w) { w.Close(); });
    EXPECT_EQ(windows.RunModal(main), 0);
    EXPECT_EQ(user.seen, (std::vector<int>{IDD_OVRAWIN_DIALOG, IDD_SETUP_LIST, IDD_SETUP_WAIT, IDD_SETUP_POST,
                                           IDD_OVRAWIN_DIALOG}));
    EXPECT_EQ(note, win32::Widen(TXT_WAIT_CANNOT_STOP));
    for (int k = 0; k < kItemCount; ++k) EXPECT_TRUE(device.Got(Tag(k) + "=")) << k;
    EXPECT_EQ(device.table[kItemRingCount], "5");
    EXPECT_EQ(device.table[kItemFaxId], "03-1234-5678");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// The ticks of the test's window timer.
std::vector<DWORD> g_timerTicks;
void CALLBACK RecordTick(HWND, UINT, UINT_PTR, DWORD) { g_timerTicks.push_back(GetTickCount()); }

// Against the simulated device of the Windows stage on the real clock and
// ports: OVRA_SLOW_LOG says that a device on a COM port sends a system log
// of ten seconds (scripts/test-windows starts one so). A window timer set
// before the log fires all through it, and the system never finds the main
// window hung (asked from another thread, as the system does).
TEST(SlowDevice, MainWindowAnswersThroughATenSecondLog) {
    if (!std::getenv("OVRA_SLOW_LOG")) GTEST_SKIP() << "no slow simulated device here (scripts/test-windows)";
    ASSERT_TRUE(win32test::CanCreateWindows());
    win32::RegisterControlClasses();
    win32::Win32UserInterface ui{"OvraWin"};
    win32::Win32UserInterface::Script boxes;
    ui.SetScript(&boxes);
    CZelCom com;
    com.SetUserInterface(ui);
    SettingsStore store;
    store.DefineItems(EmptyProfile());
    win32::Win32WindowFactory windows;
    DesktopContext ctx{com, store, ui, windows, "OvraWin", "", "1.3.0.0"};
    TempDir dir;
    boxes.files.push_back(dir.File("log.bin"));

    HWND mainWindow = nullptr;
    DWORD start = 0, end = 0;
    std::atomic<bool> watching{true};
    std::atomic<int> hungChecks{0}, checks{0};
    std::thread watcher;
    g_timerTicks.clear();
    OvraWinLogic main(ctx);
    UserScript user;
    user.idleMs = 30000; // discovery on the real ports, then the log
    user.ThenWhen(
            IDD_OVRAWIN_DIALOG, [&] { return store.m_bSettingsLoaded; },
            [&](Window& w) {
                mainWindow = w.Handle();
                SetTimer(mainWindow, 0x7E57, 250, &RecordTick);
                watcher = std::thread([&] {
                    while (watching) {
                        ++checks;
                        if (IsHungAppWindow(mainWindow)) ++hungChecks;
                        Sleep(500);
                    }
                });
                start = GetTickCount();
                w.Menu(ID_SYSTEM_LOG);
            })
        .ThenWhen(
            IDD_OVRAWIN_DIALOG, [&] { return !boxes.shown.empty(); },
            [&](Window& w) {
                end = GetTickCount();
                watching = false;
                watcher.join();
                KillTimer(mainWindow, 0x7E57);
                w.Close();
            });
    EXPECT_EQ(windows.RunModal(main), 0);
    if (watcher.joinable()) {
        watching = false;
        watcher.join();
    }
    ASSERT_TRUE(store.m_bSettingsLoaded) << "no device found";
    EXPECT_GE(end - start, 9000u);
    std::vector<DWORD> during;
    for (DWORD t : g_timerTicks)
        if (t > start && t < end) during.push_back(t - start);
    ASSERT_FALSE(during.empty()) << "the timer fired only after the log";
    EXPECT_LT(during.front(), 1000u);
    EXPECT_GE(during.size(), 20u);
    EXPECT_GE(checks.load(), 15);
    EXPECT_EQ(hungChecks.load(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(platform::Cp932ToUtf8(boxes.shown[0]), "システムログ出力が完了し、指定のフォルダに保存しました。");
}

TEST_F(WindowsTest, MailTestSendsTheCommandAndTellsTheResultAtTheIdleLine) {
    Loaded();
    boxes.answers.push_back(true); // the question before the test
    UserScript user;               // the window polls and closes by itself
    pages::RunMailTest(ctx);
    EXPECT_TRUE(device.Got("testmail"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"メール送信の動作確認をします。\r\nよろしいですか？",
                                                 "正常にメール送信が完了しました。"}));
}

// S0, `records` data records, S9.
std::string WriteMot(const std::string& path, int records) {
    std::ofstream(path, std::ios::binary) << FirmwareFileText(records);
    return path;
}

class FirmwareWindowTest : public WindowsTest {
protected:
    TempDir dir;
};

TEST_F(FirmwareWindowTest, TransferShowsItsProgressAndEndsWithOk) {
    ASSERT_TRUE(com.Connect());
    InstallFirmwareDevice();
    FirmupLogic firmup(ctx, WriteMot(dir.File("ovrafirm.mot"), 248));
    std::vector<std::pair<std::string, int>> seen;
    UserScript user;
    // Steps run while the transfer pumps the window's messages.
    user.ThenWhen(
        IDD_FIRMUP, [this] { return records.size() >= 150; },
        [&seen](Window& w) {
            seen.push_back({w.Text(IDC_FIRMUP_STATUS), w.Progress(IDC_FIRMUP_PROGRESS)});
        });
    EXPECT_EQ(windows.RunModal(firmup), IDOK);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "Ovraファームを更新中・・。(00100/00250)");
    EXPECT_EQ(seen[0].second, 40);
    EXPECT_EQ(records.size(), 250u);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FirmwareWindowTest, StopButtonEndsTheTransferAndSaysSo) {
    ASSERT_TRUE(com.Connect());
    InstallFirmwareDevice();
    FirmupLogic firmup(ctx, WriteMot(dir.File("ovrafirm.mot"), 2000));
    UserScript user;
    user.ThenWhen(
        IDD_FIRMUP, [this] { return records.size() >= 120; }, [](Window& w) { w.Click(IDC_FIRMUP_STOP); });
    EXPECT_EQ(windows.RunModal(firmup), IDCANCEL);
    EXPECT_LT(records.size(), 2002u);
    EXPECT_EQ(Shown(),
              std::vector<std::string>{"更新ファイルの転送を中断しました。\r\nOvraファーム更新をキャンセルします。"
                                       "\r\nOvraを再起動して下さい。"});
}

// Once the device writes its flash, a close of the window (the close box,
// the system) leaves it, which says why, and the transfer runs to its end.
TEST_F(FirmwareWindowTest, CloseWhileTheDeviceWritesItsFlashSaysWhyTheWindowStays) {
    ASSERT_TRUE(com.Connect());
    InstallFirmwareDeviceClosedWhileWriting();
    FirmupLogic firmup(ctx, WriteMot(dir.File("ovrafirm.mot"), 248));
    std::string note;
    UserScript user;
    user.ThenWhen(
        IDD_FIRMUP,
        [] {
            wchar_t text[100] = {};
            GetDlgItemTextW(win32::DialogWindow::ActiveHandle(), IDC_FIRMUP_NOTE, text, 100);
            return text[0] != 0;
        },
        [&note](Window& w) { note = w.Text(IDC_FIRMUP_NOTE); });
    EXPECT_EQ(windows.RunModal(firmup), IDOK);
    EXPECT_EQ(note, TXT_FIRMUP_CANNOT_STOP);
    EXPECT_FALSE(com.m_cancel);
    EXPECT_EQ(records.size(), 250u);
    EXPECT_TRUE(Shown().empty());
}

// What the message window made for a close request shows now ("" while
// none shows).
std::wstring CloseAnswerShown() {
    HWND window = win32::device_wait::TopMessageWindow();
    if (!window || !IsWindowVisible(window)) return {};
    wchar_t text[200] = {};
    GetDlgItemTextW(window, IDC_MESSAGE_PROGRESS, text, 200);
    return text;
}

// The console shows no window of its own over the settings file transfer: a
// close of the console (by the system, the close box) or Escape on it during
// the write shows a message window that says why the console stays, and the
// whole table goes.
TEST_F(WindowsTest, CloseOrEscapeDuringTheConsolesTransferSaysWhyAndTheTableGoesWhole) {
    TempDir dir;
    const std::string file = dir.File("ring.txt");
    std::ofstream(file, std::ios::binary) << J("[その他の設定]\r\n着信ベル回数=5\r\n");
    ASSERT_TRUE(com.Connect());
    const auto table = line.CurrentDevice();
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        device.received.clear();
        device.table[kItemRingCount] = "2";
        std::wstring answer;
        line.Device([&, table](const std::string& text) {
            // Half way through the table; it reaches the window at the next pump.
            if (text.rfind("[20]=", 0) == 0) {
                HWND console = win32::DialogWindow::ActiveHandle();
                if (escape)
                    PostMessageW(GetDlgItem(console, IDC_CONSOLE_COMMAND), WM_KEYDOWN, VK_ESCAPE, 0);
                else
                    PostMessageW(console, WM_CLOSE, 0, 0);
            }
            // The read back after the restart: what is shown by now.
            if (text == "rdsetup" && device.Got("wrsetup")) answer = CloseAnswerShown();
            return table(text);
        });
        boxes.files.push_back(file);
        DebugLogic console(ctx);
        UserScript user;
        user.Then(IDD_DEBUG, [](Window& w) { w.Menu(ID_CONSOLE_SEND_FILE); })
            .ThenWhen(
                IDD_DEBUG, [&answer] { return !answer.empty() && CloseAnswerShown().empty(); },
                [](Window& w) { w.Escape(); });
        windows.RunModal(console);
        EXPECT_EQ(user.seen, (std::vector<int>{IDD_DEBUG, IDD_DEBUG}));
        EXPECT_EQ(answer, win32::Widen(TXT_WAIT_CANNOT_STOP));
        for (int k = 0; k < kItemCount; ++k) EXPECT_TRUE(device.Got(Tag(k) + "=")) << k;
        EXPECT_EQ(device.table[kItemRingCount], "5");
        EXPECT_TRUE(Shown().empty()) << Shown().front();
    }
}

// The serial number window shows none over its write either: a close of it
// during the write is answered the same way, and the number and its commit
// both go.
TEST_F(WindowsTest, CloseDuringTheSerialNumberWriteSaysWhyAndTheWriteGoesWhole) {
    ASSERT_TRUE(com.Connect());
    std::wstring atCommit;
    const auto table = line.CurrentDevice();
    line.Device(
        [&, table](const std::string& text) {
            if (text == "[38]=SN-0099") PostMessageW(win32::DialogWindow::ActiveHandle(), WM_CLOSE, 0, 0);
            if (text == "write") atCommit = CloseAnswerShown();
            return table(text);
        },
        150); // each answer after a wait long enough for the windows to be answered
    SerialNoEditLogic window(ctx);
    UserScript user;
    user.Then(IDD_SERIAL_NO_EDIT,
              [](Window& w) {
                  w.Type(IDC_SERIAL_NO, "SN-0099");
                  w.Click(IDC_SERIAL_WRITE);
              })
        .ThenWhen(
            IDD_SERIAL_NO_EDIT, [this] { return !Shown().empty() && CloseAnswerShown().empty(); },
            [](Window& w) { w.Escape(); });
    EXPECT_EQ(windows.RunModal(window), IDCANCEL);
    EXPECT_EQ(atCommit, win32::Widen(TXT_WAIT_CANNOT_STOP));
    EXPECT_EQ(device.table[kItemSerialNumber], "SN-0099");
    EXPECT_EQ(Shown(), std::vector<std::string>{"製品連番[SN-0099]を書き込みました。"});
}

TEST_F(WindowsTest, AboutBoxOpensTheConsoleWhichSendsCommandsAndWritesTheSerialNumber) {
    TempDir dir;
    std::ofstream(dir.File("cog.txt")) << "";
    ctx.appDir = dir.Path() + "/";
    clock.SetLocalTime(2031, 3, 7, 9, 5, 3);
    ASSERT_TRUE(com.Connect());
    AboutLogic about(ctx);
    UserScript user;
    user.Then(IDD_ABOUTBOX,
              [](Window& w) {
                  EXPECT_EQ(w.Text(IDC_VERSION), "Version 1.3.0.0");
                  w.Click(IDC_VERSION);
              })
        .Then(IDD_DEBUG,
              [](Window& w) {
                  EXPECT_EQ(w.FocusId(), IDC_CONSOLE_COMMAND);
                  w.Type(IDC_CONSOLE_COMMAND, "ver");
                  w.Enter();
              })
        // The answer comes in with the next polls.
        .ThenWhen(
            IDD_DEBUG,
            [] {
                HWND console = win32::DialogWindow::ActiveHandle();
                return console && SendDlgItemMessageW(console, IDC_CONSOLE_OUTPUT, LB_GETCOUNT, 0, 0) > 0;
            },
            [](Window& w) {
                EXPECT_EQ(w.Lines(IDC_CONSOLE_OUTPUT), std::vector<std::string>{"09:05:03 Version 1.3 (console)"});
                w.Menu(ID_CONSOLE_SERIAL_NO);
            })
        .Then(IDD_SERIAL_NO_EDIT,
              [](Window& w) {
                  EXPECT_EQ(w.Text(IDC_SERIAL_NO), "SN-0042");
                  w.Type(IDC_SERIAL_NO, "SN-0099");
                  w.Click(IDC_SERIAL_WRITE);
              })
        .Then(IDD_SERIAL_NO_EDIT, [](Window& w) { w.Escape(); })
        .Then(IDD_DEBUG, [](Window& w) { w.Escape(); });
    windows.RunModal(about);
    ASSERT_FALSE(user.seen.empty());
    EXPECT_EQ(user.seen.back(), IDD_DEBUG); // the about box closed with the console
    EXPECT_TRUE(device.Got("[38]=SN-0099"));
    EXPECT_TRUE(device.Got("write"));
    EXPECT_EQ(device.table[kItemSerialNumber], "SN-0099");
    EXPECT_EQ(Shown(), std::vector<std::string>{"製品連番[SN-0099]を書き込みました。"});
}

} // namespace
