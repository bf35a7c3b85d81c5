// The restore window of the main menu: the device's backups listed with what
// each would change, the question, and the restore by the rules of every
// bulk write, against a device answering from its own table.
#include <string>
#include <vector>

#include "core/platform/codepage.h"
#include "core/settings/settings_backup.h"
#include "desktop/app/main_window.h"
#include "tests/state_home.h"
#include "tests/support/drivers/desktop_driver.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fakes/table_device.h"

using namespace desktoptest;

namespace {

class Restore : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        clock.SetLocalTime(2026, 12, 13, 18, 30, 0); // after every backup below
        Plug();
    }
    // A backup of the device's table as it stood at that time, with
    // `changed` slots given other values.
    void Backup(int day, int hour, const std::vector<std::pair<int, std::string>>& changed = {},
                const std::string& serial = "SN-0042") {
        Table table;
        for (int k = 0; k < kItemCount; ++k) table[k] = m_device.table[k];
        for (const auto& [k, value] : changed) table[k] = value;
        table[kItemSerialNumber] = serial;
        VirtualClock when;
        when.SetLocalTime(2026, 12, day, hour, 0, 5);
        ASSERT_TRUE(settings::WriteBackup(table, when.LocalTime(), m_quiet));
    }
    // The menu command, as the main window runs it.
    void Choose() {
        OvraWinLogic main(ctx);
        FakeView view;
        main.OnCommand(view, ID_SETTINGS_RESTORE);
    }
    bool Wrote() const { return m_device.Got("wrsetup"); }
    static std::vector<IWindowView::Row> Rows(Win& d) { return d.view.rows[IDC_BACKUP_LIST]; }

    TempDir m_state;
    ScopedStateHome m_home{m_state.Path()};
    RecordingUi m_quiet;
    TableDevice m_device{line};
};

TEST_F(Restore, ListsTheBackupsNewestFirstAndLeavesTheDeviceAloneUntilAYes) {
    Backup(1, 10, {{kItemRingCount, "5"}, {kItemSmtpPassword, "old-secret"}});
    Backup(10, 9);                                  // the table as the device holds it
    Backup(11, 8, {{kItemRingCount, "9"}}, "SN-0099"); // another device's: not listed
    UserScript user(windows);
    user.Then([&](Win& d) {
            EXPECT_EQ(d.Title(), TXT_RESTORE_TITLE);
            EXPECT_EQ(Rows(d), (std::vector<IWindowView::Row>{{"2026/12/10 09:00:05", "なし"},
                                                              {"2026/12/01 10:00:05", "2 項目"}}));
            EXPECT_EQ(d.view.SelectedRow(IDC_BACKUP_LIST), 0);
            EXPECT_EQ(d.view.focused, IDC_BACKUP_LIST);
            Click(d, IDOK); // the newest changes nothing: said so, the window stays
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(Shown().back(), "2026/12/10 09:00:05 のバックアップは\r\nOvraの今の設定と同じです。");
        })
        .Then([&](Win& d) {
            d.view.SelectRow(IDC_BACKUP_LIST, 1);
            ui.answers = {false};
            Click(d, IDOK); // no: back in the list
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(Shown().back(), "2026/12/01 10:00:05 のバックアップに\r\nOvraの設定を戻します。\r\n"
                                      "変わる項目（パスワードは *）：\r\n\r\n"
                                      "[15] その他の設定/着信ベル回数: v15 → 5\r\n"
                                      "[23] 接続設定/SMTP認証Pass: * → *\r\n\r\n"
                                      "よろしいですか？");
        })
        .Then([&](Win& d) { Click(d, IDCANCEL); });
    Choose();
    EXPECT_FALSE(Wrote());
    EXPECT_EQ(settings::ListBackups("SN-0042").size(), 2u); // nothing written, nothing backed up
}

TEST_F(Restore, AYesRestoresTheWholeTableBacksUpTheOneItReplacesAndEndsOnTheCompletionPage) {
    Backup(1, 10, {{kItemRingCount, "5"}, {kItemSmtpPassword, "old-secret"}, {50, "own-then"}});
    const std::string before = m_device.table[kItemRingCount];
    Baseline(kItemFaxId, "03-0000-0000"); // an edit not yet applied
    Work(kItemFaxId) = J("03-1111-1111");
    UserScript user(windows);
    user.Then([&](Win& d) {
            ASSERT_EQ(Rows(d).size(), 1u);
            ui.answers = {true};
            Click(d, IDOK); // yes
            EXPECT_NE(Shown().back().find("まだ適用していない設定の変更は取り消されます。"), std::string::npos);
        })
        .Then([&](Win& d) {
            EXPECT_EQ(d.Id(), IDD_SETUP_POST);
            Click(d, IDOK);
        });
    Choose();
    ASSERT_EQ(user.titles.size(), 3u);
    EXPECT_EQ(user.titles[1], TXT_WAIT_TITLE);
    // The whole table of this device's backup, its own slots too.
    EXPECT_EQ(m_device.table[kItemRingCount], "5");
    EXPECT_EQ(m_device.table[kItemSmtpPassword], "old-secret");
    EXPECT_EQ(m_device.table[50], "own-then");
    EXPECT_EQ(m_device.table[kItemSerialNumber], "SN-0042");
    // The pages show what the device holds now.
    EXPECT_EQ(WorkText(kItemRingCount), "5");
    EXPECT_EQ(WorkText(kItemFaxId), "06-6000-0000");
    EXPECT_FALSE(store.IsChanged(kItemFaxId));
    // The replaced table is the newest backup: the restore can be undone.
    const auto backups = settings::ListBackups("SN-0042");
    ASSERT_EQ(backups.size(), 2u);
    settings::BackupTable newest;
    ASSERT_TRUE(settings::ReadBackup(backups.front().path, newest, m_quiet));
    EXPECT_EQ(newest.values[kItemRingCount], before);
}

TEST_F(Restore, AValueTheDeviceDoesNotKeepEndsOnTheCheckReportNotTheCompletionPage) {
    Backup(1, 10, {{kItemRingCount, "5"}});
    m_device.keepSlot = kItemRingCount;
    UserScript user(windows);
    user.Then([&](Win& d) {
        ui.answers = {true};
        Click(d, IDOK); // yes
    });
    Choose();
    EXPECT_EQ(user.titles, (std::vector<std::string>{TXT_RESTORE_TITLE, TXT_WAIT_TITLE}));
    const std::string report = Shown().back();
    EXPECT_EQ(report.rfind("Ovraに書き込んだ設定を読み返したところ", 0), 0u) << report;
    EXPECT_NE(report.find("着信ベル回数"), std::string::npos) << report;
    EXPECT_EQ(WorkText(kItemRingCount), "v15"); // what the device really holds
}

TEST_F(Restore, AWriteCutOffPartWaySaysSoWithTheWayToTryAgain) {
    Backup(1, 10, {{kItemRingCount, "5"}});
    m_device.silentFrom = 20;
    UserScript user(windows);
    user.Then([&](Win& d) {
        ui.answers = {true};
        Click(d, IDOK); // yes
    });
    Choose();
    EXPECT_EQ(user.titles, (std::vector<std::string>{TXT_RESTORE_TITLE, TXT_WAIT_TITLE}));
    EXPECT_EQ(Shown().back(),
              "Ovraへの設定の書き込みに失敗しました。\r\nOvraとの接続を確認して、\r\nもう一度やり直してください。");
}

TEST_F(Restore, WithoutABackupOfThisDeviceItSaysSoAndOpensNothing) {
    for (const char* other : {"", "SN-0099"}) {
        SCOPED_TRACE(other);
        TempDir state;
        ScopedStateHome home(state.Path());
        if (*other) Backup(1, 10, {}, other); // another device's backup is not this one's
        ClearShown();
        UserScript user(windows);
        Choose();
        EXPECT_TRUE(user.titles.empty());
        EXPECT_EQ(Shown(), (std::vector<std::string>{"このOvra（製品連番 SN-0042）のバックアップがありません。\r\n" +
                                                     settings::BackupFolder()}));
    }
    EXPECT_FALSE(Wrote());
}

class RestoreWithoutDevice : public DesktopTest {};

TEST_F(RestoreWithoutDevice, SaysSoAndOpensNothing) {
    UserScript user(windows);
    OvraWinLogic main(ctx);
    FakeView view;
    main.OnCommand(view, ID_SETTINGS_RESTORE);
    EXPECT_TRUE(user.titles.empty());
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().front().rfind("Ovraに接続できません。", 0), 0u) << Shown().front();
}

} // namespace
