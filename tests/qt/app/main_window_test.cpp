// The main window: start-up load, keys, menu, about box, user support.
#include <fstream>

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/platform/codepage.h"
#include "qt/app/about_dlg.h"
#include "qt/app/ovra_win_app.h"
#include "qt/app/ovra_win_dlg.h"
#include "qt/frame/dialog_message.h"
#include "qt/frame/frame.h"
#include "qt/frame/qt_user_interface.h"
#include "desktop/app/about.h"
#include "desktop/app/startup.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/gui_env.h"
#include "tests/support/fixtures/sim_fixture.h"

namespace {

// Records the message windows asked for, and whether each was on screen
// when the call returned (before the blocking operation started).
class WatchingUi : public QtUserInterface {
public:
    struct Shown {
        std::string line1, line2;
        bool visible;
    };
    std::vector<Shown> windows;
    std::unique_ptr<MessageWindow> ShowMessageWindow(const std::string& line1, const std::string& line2) override {
        auto window = QtUserInterface::ShowMessageWindow(line1, line2);
        bool visible = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((qobject_cast<CDialogMessage*>(w) || qobject_cast<CDialogMessage2*>(w)) && w->isVisible())
                visible = true;
        windows.push_back({line1, line2, visible});
        return window;
    }
};

class AppMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        theApp.m_store = SettingsStore{};
        for (auto& v : theApp.m_com.m_values) v.clear();
        theApp.m_com.SetUserInterface(ui);
        theApp.m_strVersion = ProductVersion();
        theApp.m_strAppDir = appDir.path().toStdString() + "/";
        frame::testing::BeginScript();
    }
    void TearDown() override {
        frame::testing::EndScript();
        theApp.m_com.Close();
        theApp.m_com.SetUserInterface(NullUserInterface());
    }

    // Runs the main window until `step` (run once the start-up load is over)
    // returns; then the close box. The modal run's result.
    int RunMainWindow(COvraWinDlg& window, std::function<void()> step = {}) {
        theApp.m_qtUi.SetMainWindow(&window);
        WhenModal(
            [&window, step] {
                if (step) step();
                if (window.isVisible()) window.close();
            },
            300);
        const int result = window.DoModal();
        theApp.m_qtUi.SetMainWindow(nullptr);
        return result;
    }

    static std::vector<QString> Shown() { return frame::testing::ShownTexts(); }

    WatchingUi ui;
    QTemporaryDir appDir;
};

TEST_F(AppMainWindow, StartUpWithoutDeviceTellsOnceAndLeavesTheSettingsUnread) {
    SimConfigHome home; // an empty port folder: no device anywhere
    TestWindow<COvraWinDlg, OvraWinLogic> window(theApp.m_context);
    EXPECT_EQ(RunMainWindow(window), 0) << "the close box ends the run with 0";

    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("Ovraに接続できません。")});
    EXPECT_FALSE(theApp.m_store.m_bSettingsLoaded);
    for (const std::string& v : theApp.m_store.m_strWorkValue) EXPECT_EQ(v, "");
    ASSERT_EQ(ui.windows.size(), 1u);
    EXPECT_EQ(ui.windows[0].line1, J("ただいま起動中です。"));
    EXPECT_EQ(ui.windows[0].line2, J("しばらくお待ちください・・・"));
    EXPECT_TRUE(ui.windows[0].visible);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ovra設定"));
}

TEST_F(AppMainWindow, StartUpWithDeviceLoadsItsTable) {
    SimInProcess sim;
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    std::vector<std::string> table = sim.Device().Table();
    table[kItemSmtpServer] = J("転送先@example.com");
    sim.Device().SetTable(table);

    TestWindow<COvraWinDlg, OvraWinLogic> window(theApp.m_context);
    RunMainWindow(window);

    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(theApp.m_store.m_bSettingsLoaded);
    for (int k = 0; k < kItemCount; ++k) {
        EXPECT_EQ(theApp.m_store.m_strWorkValue[k], table[k]) << k;
        EXPECT_EQ(window.m_items[k].m_strValue, table[k]) << k;
    }
    ASSERT_EQ(ui.windows.size(), 1u) << "the load itself shows no second window";
    // Discovery twice (start-up, then the load's own), then two bulk reads
    // that agree.
    const auto received = sim.Received();
    EXPECT_EQ(std::count(received.begin(), received.end(), "?"), 2);
    EXPECT_EQ(std::count(received.begin(), received.end(), "rdsetup"), 2);
}

TEST_F(AppMainWindow, EnterAndEscapeDoNothingTheCancelPathEnds) {
    SimConfigHome home;
    TestWindow<COvraWinDlg, OvraWinLogic> window(theApp.m_context);
    bool openAfterKeys = false;
    theApp.m_qtUi.SetMainWindow(&window);
    WhenModal(
        [&] {
            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) SendKey(&window, key);
            openAfterKeys = window.isVisible();
            window.EndDialog(IDCANCEL); // the cancel path, as after a broken firmware update
        },
        300);
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    theApp.m_qtUi.SetMainWindow(nullptr);
    EXPECT_TRUE(openAfterKeys);
}

// The main window's logic, keeping the commands the window hands it.
class CommandsHandedOver : public OvraWinLogic {
public:
    using OvraWinLogic::OvraWinLogic;
    void OnCommand(IWindowView&, int id) override { ids.push_back(id); }
    std::vector<int> ids;
};

// The menu bar shows the menu's rows in order, each under its menu, with
// the separators between; every command is enabled and hands its ID to the
// logic (where each reaches its window, as the logic's tests show).
TEST_F(AppMainWindow, MenuShowsEveryRowAndHandsEachCommandToTheLogic) {
    TestWindow<COvraWinDlg, CommandsHandedOver> window(theApp.m_context);
    const QList<QAction*> menus = window.MenuBar()->actions();
    const auto& table = OvraWinLogic::MenuTable();
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(table.size()));
    for (std::size_t m = 0; m < table.size(); ++m) {
        SCOPED_TRACE(table[m].title);
        EXPECT_EQ(menus[m]->text(), QString::fromUtf8(table[m].title));
        const QList<QAction*> items = menus[m]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(table[m].commands.size()));
        for (std::size_t i = 0; i < table[m].commands.size(); ++i) {
            const OvraWinLogic::Command& row = table[m].commands[i];
            QAction* item = items[static_cast<qsizetype>(i)];
            EXPECT_EQ(item->isSeparator(), row.id == 0) << "row " << i;
            if (row.id == 0) continue;
            SCOPED_TRACE(row.text);
            EXPECT_EQ(item->text(), QString::fromUtf8(row.text));
            EXPECT_TRUE(item->isEnabled());
            window.TheLogic().ids.clear();
            item->trigger();
            EXPECT_EQ(window.TheLogic().ids, std::vector<int>{row.id});
        }
    }
}

TEST_F(AppMainWindow, UserSupportOpensTheMakersPage) {
    TestWindow<COvraWinDlg, OvraWinLogic> window(theApp.m_context);
    window.CommandAction(ID_USER_SUPPORT)->trigger();
    EXPECT_EQ(frame::testing::OpenedPages(),
              std::vector<QString>{QStringLiteral("https://www.example.com/user_support.html")});
    EXPECT_TRUE(Shown().empty());
}

// The about box from the Help menu and from the picture's context menu (the
// old system-menu entry) is the same box.
TEST_F(AppMainWindow, AboutBoxShowsTheVersionFromBothEntries) {
    TestWindow<COvraWinDlg, OvraWinLogic> window(theApp.m_context);
    QAction* pictureEntry = nullptr;
    for (QAction* a : window.findChild<QLabel*>(QStringLiteral("IDC_152"))->actions())
        if (a->text() == QStringLiteral("バージョン情報 OvraWin(&A)...")) pictureEntry = a;
    ASSERT_NE(pictureEntry, nullptr);

    for (QAction* entry : {window.CommandAction(ID_APP_ABOUT), pictureEntry}) {
        QString title, version;
        WhenModal([&] {
            auto* about = ActiveModal<CAboutDlg>();
            ASSERT_NE(about, nullptr);
            title = about->windowTitle();
            version = about->m_btnVersion->text();
            about->Item<QPushButton>(IDOK)->click();
        });
        entry->trigger();
        EXPECT_EQ(title, QStringLiteral("バージョン情報 Ovra"));
        EXPECT_EQ(version, QStringLiteral("Version 1.3.0.0"));
    }
}

TEST_F(AppMainWindow, VersionTextFallsBackToADash) {
    theApp.m_strVersion = "-";
    TestWindow<CAboutDlg, AboutLogic> about(theApp.m_context);
    WhenModal([&] { about.EndDialog(IDOK); });
    about.DoModal();
    EXPECT_EQ(about.m_btnVersion->text(), QStringLiteral("Version -"));
    EXPECT_EQ(ProductVersion(), "1.3.0.0");
}

} // namespace
