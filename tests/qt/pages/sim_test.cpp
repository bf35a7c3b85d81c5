// The apply from the list page end to end against the simulated device on a
// pseudo-terminal (real serial layer, real time).
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "core/settings/settings_backup.h"
#include "qt/app/ovra_win_dlg.h"
#include "qt/frame/qt_user_interface.h"
#include "desktop/pages/setup_flows.h"
#include "tests/support/qt/sim_pages_fixture.h"

using namespace pagestest;

namespace {

// Runs the apply from the settings list end to end against a simulated device on a
// pseudo-terminal, then checks what the device ends up holding and what the application's store
// still marks as changed. Each test first seeds edits through Work. ApplyFromTheList then queues
// scripted clicks in a UserScript before RunSetupList opens the modal windows, so the script must
// exist before the flow starts, and the window titles it records show which pages came up.
// Failures are read back through Shown, the messages the frame displayed, and through Received,
// the lines the simulator took in. The tests cover a clean apply, a device that stops confirming
// lines part way, the backup taken before writing, and a backup that cannot be made.
class SimApply : public SimPagesTest {
protected:
    // Opens the list from the menu, presses apply, and takes the completion
    // page when one comes.
    std::vector<QString> ApplyFromTheList(bool completion) {
        UserScript user;
        // The first step presses OK on the list page; the second is queued only when a completion
        // page is expected and closes it, so the flow yields two titles without it and three with
        // it.
        user.Then([](CDialog& d) { Click(d, IDOK); });
        if (completion) user.Then([](CDialog& d) { Click(d, IDOK); });
        pages::RunSetupList(theApp.m_context);
        return user.titles;
    }

};

TEST_F(SimApply, DeviceStoresTheEditsAndKeepsItsOwnSlots) {
    Work(kItemFaxId) = "+81 3 1234 5678";
    Work(kItemFaxIdKind) = "1";
    Work(kItemForwardAddress1) = "office@example.jp";
    Work(kItemReportMonday + 1) = "1"; // Tuesday alone: not marked, still written
    const std::vector<QString> titles = ApplyFromTheList(true);
    // The titles come in opening order: the list, the wait window and the completion page, so
    // index 2 is the completion page's title.
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[2], U("Ｏｖｒａ：設定ナビ  【設定完了】"));
    EXPECT_TRUE(Shown().empty());

    const auto table = m_sim->Device().Table();
    EXPECT_EQ(table[kItemFaxId], "+81 3 1234 5678");
    EXPECT_EQ(table[kItemFaxIdKind], "1");
    EXPECT_EQ(table[kItemForwardAddress1], "office@example.jp");
    EXPECT_EQ(table[kItemReportMonday + 1], "1");
    // The serial slot was never edited, so after the whole table is written back it must still
    // hold the simulator's own value.
    EXPECT_EQ(table[kItemSerialNumber], "OV-2026-0815");
    // After a successful apply every slot of the store mirrors the device and no slot is left
    // marked.
    for (int k = 0; k < kItemCount; ++k) {
        EXPECT_EQ(theApp.m_store.m_items[k].GetValue(), table[k]) << k;
        EXPECT_FALSE(theApp.m_store.IsChanged(k)) << k;
    }
    const auto got = m_sim->Received();
    // Exactly one clock-setting line, starting with "T=", goes out per apply, and the table goes
    // out as one bulk write.
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& l) { return l.rfind("T=", 0) == 0; }), 1);
    EXPECT_NE(std::find(got.begin(), got.end(), "wrsetup"), got.end());
}

TEST_F(SimApply, RefusedLineLeavesTheEditsMarkedForAnotherTry) {
    const auto before = m_sim->Device().Table();
    // With noYesFrom at 40, the device answers NG instead of YES for slot lines from index 40 on,
    // so the bulk write fails part way.
    m_sim->Device().ChangeConfig([](SimConfig& c) { c.noYesFrom = 40; });
    Work(kItemFaxId) = "03-9999-0000";
    Work(kItemSmtpPassword) = "newpass";
    const std::vector<QString> titles = ApplyFromTheList(false);
    EXPECT_EQ(titles.size(), 2u); // the list and the wait window, no completion page
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].startsWith(U("設定内容をＯｖｒａに適用できませんでした。")));
    EXPECT_TRUE(theApp.m_store.IsChanged(kItemFaxId));
    EXPECT_TRUE(theApp.m_store.IsChanged(kItemSmtpPassword));
    // The store keeps the device's old value while the edit stays marked, which is what lets the
    // second apply resend it.
    EXPECT_EQ(theApp.m_store.m_items[kItemFaxId].GetValue(), before[kItemFaxId]);

    // Setting -1 lifts the refusal, and the retry then goes through with both edits.
    m_sim->Device().ChangeConfig([](SimConfig& c) { c.noYesFrom = -1; });
    frame::testing::ClearShown();
    ASSERT_EQ(ApplyFromTheList(true).size(), 3u);
    EXPECT_EQ(m_sim->Device().Table()[kItemFaxId], "03-9999-0000");
    EXPECT_EQ(m_sim->Device().Table()[kItemSmtpPassword], "newpass");
    EXPECT_FALSE(theApp.m_store.IsChanged(kItemFaxId));
}

TEST_F(SimApply, ApplyFirstBacksUpTheWholeTableTheDeviceHeld) {
    const auto before = m_sim->Device().Table();
    Work(kItemFaxId) = "03-5555-0000";
    ASSERT_EQ(ApplyFromTheList(true).size(), 3u);
    EXPECT_EQ(m_sim->Device().Table()[kItemFaxId], "03-5555-0000");

    // One apply leaves exactly one backup for the device's serial, and it sits in the backups
    // folder under the state home.
    const auto backups = settings::ListBackups("OV-2026-0815");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].path, m_sim->StateHome() + "/ZEL/backups/" + backups[0].name);
    settings::BackupTable backup;
    ASSERT_TRUE(settings::ReadBackup(backups[0].path, backup, m_ui));
    // The backup holds all 64 slots as the device had them before the apply, not the edited fax
    // value.
    for (int k = 0; k < 64; ++k) EXPECT_EQ(backup.values[k], before[k]) << k;
}

TEST_F(SimApply, WithoutABackupNothingIsApplied) {
    // The state folder is a plain file: no backup folder can be made there.
    const std::string blocked = m_sim->ConfigHome() + "/blocked";
    // Writing one byte creates blocked as a regular file, so a state home pointed at it cannot
    // hold any folder.
    std::ofstream(blocked).put('x');
    const std::string stateHome = std::getenv("XDG_STATE_HOME");
    setenv("XDG_STATE_HOME", blocked.c_str(), 1);
    Work(kItemFaxId) = "03-5555-0000";
    const std::vector<QString> titles = ApplyFromTheList(false);
    // The environment is put back right after the flow, so the checks below and later tests see
    // the fixture's state home.
    setenv("XDG_STATE_HOME", stateHome.c_str(), 1);

    EXPECT_EQ(titles.size(), 2u); // no completion page
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].startsWith(U("設定のバックアップを保存できないため、設定を書き込みませんでした。")))
        << Shown()[0].toStdString();
    const auto got = m_sim->Received();
    // No bulk write reaches the device, because the failed backup stops the apply before wrsetup
    // is sent.
    EXPECT_EQ(std::find(got.begin(), got.end(), "wrsetup"), got.end());
    EXPECT_TRUE(theApp.m_store.IsChanged(kItemFaxId));
}

} // namespace
