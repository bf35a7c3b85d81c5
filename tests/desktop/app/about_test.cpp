// The about box's logic and the main window: its keys, its start-up load and
// where each command of its menu leads.
#include <map>

#include "core/settings/settings_backup.h"
#include "desktop/app/about.h"
#include "desktop/app/main_window.h"
#include "tests/support/drivers/desktop_driver.h"
#include "tests/state_home.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fakes/table_device.h"

using namespace desktoptest;

namespace {

class About : public DesktopTest {
protected:
    TempDir dir;
};

TEST_F(About, ShowsTheVersionAndOpensTheConsoleOnlyWithTheMarkerFile) {
    ctx.appDir = dir.Path() + "/";
    for (bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        if (marker) WriteFileBytes(ctx.appDir + "cog.txt", "");
        UserScript user(windows);
        user.Then([&](Win& d) {
            EXPECT_EQ(Text(d, IDC_VERSION), "Version 1.3.0.0");
            Click(d, IDC_VERSION);
            if (d.IsOpen()) Click(d, IDOK);
        });
        if (marker) user.Then([](Win& d) { Click(d, IDCANCEL); }); // the console
        AboutLogic about(ctx);
        // After the console the box closes as if cancelled.
        EXPECT_EQ(Run(about), marker ? IDCANCEL : IDOK);
        const std::vector<std::string> titles = marker ? std::vector<std::string>{"バージョン情報 Ovra", "OvraWin 動作確認"}
                                                       : std::vector<std::string>{"バージョン情報 Ovra"};
        EXPECT_EQ(user.titles, titles);
        EXPECT_TRUE(Shown().empty());
    }
    // A folder of that name is no marker.
    TempDir other;
    ctx.appDir = other.Path() + "/";
    other.MakeSubdir(other.Path(), "cog.txt");
    UserScript user(windows);
    user.Then([](Win& d) {
        Click(d, IDC_VERSION);
        EXPECT_TRUE(d.IsOpen());
        Click(d, IDOK);
    });
    AboutLogic about(ctx);
    EXPECT_EQ(Run(about), IDOK);
}

TEST_F(About, VersionFallsBackToADash) {
    ctx.version = "-";
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(Text(d, IDC_VERSION), "Version -");
        Click(d, IDOK);
    });
    AboutLogic about(ctx);
    Run(about);
}

class MainWindow : public DesktopTest {
protected:
    // What a user meets on choosing the menu's command `id`: a window (the
    // first one's title; it is cancelled), a web page, a file dialog (its
    // title; cancelled) or a box.
    enum class Meets { Window, Page, FileDialog, Box };
    std::string Choose(int id, Meets kind) {
        ui.events.clear();
        ui.fileDialogs.clear();
        windows.pages.clear();
        ui.answers.clear();
        if (id == ID_MAIL_TEST) ui.answers = {true}; // it asks before its window opens
        UserScript user(windows);
        if (kind == Meets::Window)
            user.Then([](Win& d) {
                d.logic.OnCancel(d.view);
                if (d.IsOpen()) d.view.EndDialog(IDCANCEL);
            });
        OvraWinLogic main(ctx);
        FakeView view;
        main.OnCommand(view, id);
        EXPECT_FALSE(view.ended) << "the main window stays";
        const std::vector<std::string> shown = Shown();
        switch (kind) {
        case Meets::Window: return user.titles.empty() ? std::string() : user.titles.front();
        case Meets::Page: return windows.pages.empty() ? std::string() : windows.pages.front();
        case Meets::FileDialog:
            return ui.fileDialogs.empty() ? std::string() : platform::Cp932ToUtf8(ui.fileDialogs.front().title);
        case Meets::Box: return shown.empty() ? std::string() : shown.front();
        }
        return {};
    }
};

// Enter and Escape never close the main window; the close box ends it with
// 0, a broken firmware update through the cancel path; the about entry of
// the system menu and of the help menu open the same box; the support
// command opens the maker's page.
TEST_F(MainWindow, KeysCloseBoxAndCommands) {
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(d.Title(), "Ovra設定");
        EXPECT_EQ(d.view.timers.at(OvraWinLogic::kStartupTimer), 100);
        Click(d, IDOK);
        Click(d, IDCANCEL);
        EXPECT_TRUE(d.IsOpen());
        d.logic.OnCommand(d.view, IDM_ABOUTBOX);
        d.logic.OnCommand(d.view, ID_APP_ABOUT);
        d.logic.OnCommand(d.view, ID_USER_SUPPORT);
        d.logic.OnClose(d.view);
    });
    user.Then([](Win& d) { Click(d, IDOK); }); // the about box, twice
    user.Then([](Win& d) { Click(d, IDOK); });
    OvraWinLogic window(ctx);
    EXPECT_EQ(Run(window), 0);
    EXPECT_EQ(user.titles, (std::vector<std::string>{"Ovra設定", "バージョン情報 Ovra", "バージョン情報 Ovra"}));
    EXPECT_EQ(windows.pages, std::vector<std::string>{"https://www.example.com/user_support.html"});
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

// The start-up load runs once from its timer: the two-line window, discovery
// and, without a device, the connect message; the settings stay unread.
TEST_F(MainWindow, StartUpTimerLoadsOnceWithItsMessageWindow) {
    UserScript user(windows);
    user.Then([](Win& d) {
        d.Tick(OvraWinLogic::kStartupTimer);
        EXPECT_TRUE(d.view.timers.empty()) << "runs once";
        d.logic.OnClose(d.view);
    });
    OvraWinLogic window(ctx);
    EXPECT_EQ(Run(window), 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Ovraに接続できません。"});
    EXPECT_FALSE(store.m_bSettingsLoaded);
    ASSERT_FALSE(ui.events.empty());
    EXPECT_EQ(ui.events.front().kind, RecordingUi::Event::WindowOpen);
    EXPECT_EQ(ui.events.front().text, J("ただいま起動中です。\nしばらくお待ちください・・・"));
}

// Every command of the menu reaches what its entry promises, with the device
// present; every row of the menu is in this table, and every command of the
// table is in the menu.
TEST_F(MainWindow, EveryMenuCommandReachesItsWindow) {
    TempDir state;
    ScopedStateHome home(state.Path());
    TableDevice device{line};
    Plug();
    ASSERT_TRUE(settings::WriteBackup(device.table, clock.LocalTime(), ui)); // one for the restore window to list
    struct Reach {
        Meets kind;
        const char* what;
    };
    const std::map<int, Reach> reaches = {
        {ID_SETUP_NAVI, {Meets::Window, "Ｏｖｒａ：設定ナビ"}},
        {ID_LINE_SETUP1, {Meets::Window, "回線の基本設定"}},
        {ID_LINE_SETUP2, {Meets::Window, "呼出回数・他の設定"}},
        {ID_SMTP_SETUP, {Meets::Window, "メール送信の設定"}},
        {ID_TRANS_MAIL_SETUP, {Meets::Window, "転送先と通知先の指定"}},
        {ID_REPORT_SETUP, {Meets::Window, "通信レポートの送信設定"}},
        {ID_SETUP_LIST, {Meets::Window, "設定内容の一覧表示と適用"}},
        {ID_SETTINGS_RESTORE, {Meets::Window, "以前の設定に戻す"}},
        {ID_MAIL_TEST, {Meets::Window, "メール送信確認"}},
        {ID_USER_SUPPORT, {Meets::Page, "https://www.example.com/user_support.html"}},
        {ID_APP_ABOUT, {Meets::Window, "バージョン情報 Ovra"}},
        {ID_FIRM_VERSION, {Meets::Box, "ファームウエアのバージョンは Version 1.3 です。"}},
        {ID_FIRM_UPDATE, {Meets::FileDialog, "Ovra本体のファームファイルを指定。"}},
        {ID_FAX_RESCUE, {Meets::FileDialog, "受信データの格納ファイルを指定。"}},
        {ID_SYSTEM_LOG, {Meets::FileDialog, "システムログ出力の格納ファイルを指定。"}},
    };
    std::size_t commands = 0;
    for (const auto& menu : OvraWinLogic::MenuTable())
        for (const auto& command : menu.commands) {
            if (command.id == 0) continue; // a separator
            SCOPED_TRACE(command.text);
            ++commands;
            const auto reach = reaches.find(command.id);
            ASSERT_NE(reach, reaches.end()) << "a command the test does not know";
            EXPECT_EQ(Choose(command.id, reach->second.kind), reach->second.what);
        }
    EXPECT_EQ(commands, reaches.size());
}

} // namespace
