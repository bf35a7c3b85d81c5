// The about box's logic and the main window's menu dispatch.
#include "desktop/app/about.h"
#include "desktop/app/main_window.h"
#include "tests/support/desktop_driver.h"
#include "tests/support/files.h"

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
        UserScript user;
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
    UserScript user;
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
    UserScript user;
    user.Then([](Win& d) {
        EXPECT_EQ(Text(d, IDC_VERSION), "Version -");
        Click(d, IDOK);
    });
    AboutLogic about(ctx);
    Run(about);
}

class MainWindow : public DesktopTest {};

// Enter and Escape never close the main window; the close box ends it with
// 0, a broken firmware update through the cancel path; the about entry of
// the system menu and of the help menu open the same box; the support
// command opens the maker's page.
TEST_F(MainWindow, KeysCloseBoxAndCommands) {
    UserScript user;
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
    UserScript user;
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

} // namespace
