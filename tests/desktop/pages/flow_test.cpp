// The settings flows of the main window (navigator, single pages, the list
// alone) and the apply, against a scripted device on a virtual clock.
#include <algorithm>
#include <cstdio>

#include "core/device/clock_check.h"
#include "core/settings/apply.h"
#include "core/settings/item_table.h"
#include "desktop/app/main_window.h"
#include "desktop/check_words.h"
#include "desktop/pages/setup_flows.h"
#include "tests/support/drivers/desktop_driver.h"
#include "tests/support/fakes/table_device.h"
#include "tests/support/fixtures/valid_settings.h"

using namespace desktoptest;

namespace {

class Flow : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        store.DefineItems(EmptyProfile());
    }
    // As after the start-up load with the device present.
    void Loaded() {
        Plug();
        ASSERT_TRUE(com.Connect());
        store.LoadDeviceSettings(com, ui, false);
        ASSERT_TRUE(store.m_bSettingsLoaded);
        m_device.received.clear();
    }
    std::string Item(int k) { return store.m_items[k].GetValue(); }
    bool AllReverted() {
        for (int k = 0; k < kItemCount; ++k)
            if (store.IsChanged(k)) return false;
        return true;
    }
    static std::vector<std::string> Marked(Win& d) {
        std::vector<std::string> out;
        if (d.Id() != IDD_SETUP_LIST) {
            ADD_FAILURE() << "not the list: " << d.Title();
            return out;
        }
        for (const auto& row : d.view.rows[IDC_SETTINGS_LIST])
            if (row.size() > 1 && row[1].rfind("(更新) ", 0) == 0) out.push_back(row[1]);
        return out;
    }
    // A valid set for the list checks, entered as a user would have stored it.
    void ValidWork() {
        for (const ValidSetting& v : ValidSettings()) Work(v.item) = v.value;
    }

    TableDevice m_device{line};
};

const std::string kNotApplied =
    U("設定内容をＯｖｒａに適用できませんでした。\r\n"
      "Ｏｖｒａとの接続を確認し、メニュー「設定」の「設定内容の一覧表示と適用」から、もう一度「設定適用」を押してくださ"
      "い。");

auto Next = [](Win& d) { Click(d, IDOK); };
auto Back = [](Win& d) { Click(d, IDC_BACK); };
auto Cancel = [](Win& d) { Click(d, IDCANCEL); };

TEST_F(Flow, IntroCancelledTouchesNoDevice) {
    Plug();
    UserScript user(windows);
    user.Then(Cancel);
    pages::RunSetupGuide(ctx);
    EXPECT_TRUE(ports.requested.empty());
    EXPECT_TRUE(m_device.received.empty());
    EXPECT_EQ(user.titles.size(), 1u);
}

TEST_F(Flow, NavigatorReadsTheDeviceOnceAndWalksBackAndForth) {
    Plug();
    UserScript user(windows);
    user.Then(Next) // intro
        .Then(Back) // step 1: back shows step 1 again
        .Then(Next)
        .Then(Next)            // step 2
        .Then([](Win& d) { // step 3: an edit left with back is lost
            EXPECT_EQ(Text(d, IDC_SMTP_SERVER), U("v20"));
            Type(d, IDC_SMTP_SERVER, "typed.example.net");
            Click(d, IDC_BACK);
        })
        .Then(Next) // step 2 again
        .Then([](Win& d) {
            EXPECT_EQ(Text(d, IDC_SMTP_SERVER), U("v20"));
            Click(d, IDCANCEL);
        });
    pages::RunSetupGuide(ctx);
    const std::vector<std::string> expected = {
        U("Ｏｖｒａ：設定ナビ"),
        U("Ｏｖｒａ：設定ナビ  【回線の基本設定】"),
        U("Ｏｖｒａ：設定ナビ  【回線の基本設定】"),
        U("Ｏｖｒａ：設定ナビ 【呼出回数・他の設定】"),
        U("Ｏｖｒａ：設定ナビ  【メール送信の設定】"),
        U("Ｏｖｒａ：設定ナビ 【呼出回数・他の設定】"),
        U("Ｏｖｒａ：設定ナビ  【メール送信の設定】"),
    };
    EXPECT_EQ(user.titles, expected);
    EXPECT_TRUE(store.m_bSettingsLoaded);
    // One load: two reads that agree.
    EXPECT_EQ(std::count(m_device.received.begin(), m_device.received.end(), "rdsetup"), 2);
    EXPECT_TRUE(AllReverted());
}

TEST_F(Flow, NavigatorCancelOnStepFourDropsEverythingStoredBefore) {
    Loaded();
    Work(kItemReportMinute) = "45"; // stored in an earlier flow, never applied
    UserScript user(windows);
    user.Then(Next)
        .Then([](Win& d) {
            Click(d, IDC_FAX_KIND_FREE);
            Type(d, IDC_FAX_FREE, "+81 3 1234");
            Click(d, IDOK);
        })
        .Then([](Win& d) {
            Click(d, IDC_FAX_KIND_FREE);
            Click(d, IDOK);
        })
        .Then([](Win& d) {
            Type(d, IDC_SMTP_ACCOUNT, "someone");
            Type(d, IDC_SMTP_PASSWORD, "pw");
            Type(d, IDC_SMTP_SENDER, "me@x.jp");
            Click(d, IDOK);
        })
        .Then(Cancel);
    pages::RunSetupGuide(ctx);
    EXPECT_EQ(user.titles.back(), U("Ｏｖｒａ：設定ナビ  【転送先と通知先の指定】"));
    EXPECT_TRUE(AllReverted());
    EXPECT_EQ(Work(kItemRingCount), "v15");
    EXPECT_EQ(Work(kItemReportMinute), "v28");
    EXPECT_FALSE(m_device.Got("rdsetup")); // loaded before: no second read
}

TEST_F(Flow, NavigatorToTheEndAppliesAndShowsTheCompletionPage) {
    Loaded();
    ValidWork();
    Work(kItemSpeaker) = "1";
    Work(kItemSmtpPort) = "587";
    Work(kItemRingCount) = "5";
    for (int k = 0; k < kItemCount; ++k) store.m_items[k].m_strValue = Work(k); // as if applied before
    clock.SetLocalTime(2031, 3, 7, 9, 5, 3);
    UserScript user(windows);
    user.Then(Next).Then(Next).Then([](Win& d) {
        Click(d, IDC_RING2);
        Click(d, IDOK);
    });
    user.Then(Next).Then(Next).Then(Next).Then([](Win& d) {
        EXPECT_EQ(Marked(d), std::vector<std::string>{U("(更新) ベル回数")});
        Click(d, IDOK);
    });
    user.Then([](Win& d) {
        EXPECT_EQ(d.Title(), U("Ｏｖｒａ：設定ナビ  【設定完了】"));
        Click(d, IDOK);
    });
    pages::RunSetupGuide(ctx);
    EXPECT_EQ(user.titles.size(), 9u); // intro, five pages, list, wait, completion
    EXPECT_EQ(user.titles[7], U("Ｏｖｒａ：設定ガイド 【設定中】"));
    EXPECT_TRUE(m_device.Got("T=31,03,07,09,05,03"));
    EXPECT_EQ(m_device.table[kItemRingCount], "2");
    EXPECT_EQ(Item(kItemRingCount), "2");
    EXPECT_TRUE(AllReverted());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Flow, SinglePageBackFromTheListReopensThePageThenCancelRevertsAll) {
    Loaded();
    Work(kItemReportHour) = "7"; // stored earlier, never applied
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(d.Title(), U("メール送信の設定"));
        EXPECT_FALSE(Enabled(d, IDC_BACK));
        EXPECT_EQ(Text(d, IDC_TITLE2), std::string());
        Type(d, IDC_SMTP_SERVER, "smtp.new.example.net");
        Click(d, IDOK);
    });
    user.Then([](Win& d) {
        EXPECT_EQ(d.Title(), U("設定内容の一覧表示と適用"));
        // The page also stores the sender name "Ovra": its row is marked too.
        EXPECT_EQ(Marked(d), (std::vector<std::string>{U("(更新) 送信メールサーバー (ＳＭＴＰサーバー)"),
                                                   U("(更新) 送信元のメールアドレス"), U("(更新) SMTPポート番号"),
                                                   U("(更新) 通信レポートの送信頻度")}));
        Click(d, IDC_BACK);
    });
    user.Then([](Win& d) {
        EXPECT_EQ(d.Title(), U("メール送信の設定"));
        EXPECT_EQ(Text(d, IDC_SMTP_SERVER), U("smtp.new.example.net"));
        Click(d, IDCANCEL);
    });
    pages::RunSinglePage(ctx, IDD_SMTP_SETUP);
    EXPECT_EQ(user.titles.size(), 3u);
    EXPECT_TRUE(AllReverted());
    EXPECT_EQ(Work(kItemSmtpServer), "v20");
    EXPECT_EQ(Work(kItemReportHour), "v27");
}

TEST_F(Flow, ListAloneBackKeepsTheEditsForTheNextList) {
    Loaded();
    Work(kItemFaxId) = "06-1111-2222";
    UserScript user(windows);
    user.Then(Back);
    pages::RunSetupList(ctx);
    EXPECT_EQ(Work(kItemFaxId), "06-1111-2222");
    user.Then([](Win& d) {
        EXPECT_EQ(Marked(d), std::vector<std::string>{U("(更新) FAX-ID")});
        Click(d, IDCANCEL);
    });
    pages::RunSetupList(ctx);
    EXPECT_EQ(Work(kItemFaxId), "06-6000-0000");
}

TEST_F(Flow, WithoutADevicePagesOpenWithTheValuesAsTheyAre) {
    Work(kItemForwardAddress1) = "kept@x.jp";
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(Text(d, IDC_FORWARD1), U("kept@x.jp"));
        Click(d, IDCANCEL);
    });
    pages::RunSinglePage(ctx, IDD_TRANS_MAIL_SETUP);
    EXPECT_EQ(Shown(), std::vector<std::string>{U("Ovraに接続できません。")});
    EXPECT_FALSE(store.m_bSettingsLoaded);
    EXPECT_EQ(Work(kItemForwardAddress1), ""); // cancel copies the item values (profile defaults)
}

// --- the apply --------------------------------------------------------------

class Apply : public Flow {
protected:
    // Opens the list from the menu and presses apply; `completion` says
    // whether the completion page must follow.
    void RunApply(bool completion) {
        UserScript user(windows);
        user.Then(Next);
        if (completion) user.Then(Next);
        pages::RunSetupList(ctx);
        ASSERT_GE(user.titles.size(), 2u);
        EXPECT_EQ(user.titles[1], U("Ｏｖｒａ：設定ガイド 【設定中】"));
        EXPECT_EQ(user.titles.size(), completion ? 3u : 2u);
    }
};

TEST_F(Apply, SendsClockAndTableThenWaitsForTheRestart) {
    Loaded();
    ValidWork();
    clock.SetLocalTime(2100, 1, 2, 3, 4, 5);
    m_device.clockCentury = "21";
    const auto start = clock.Now();
    RunApply(true);
    // Discovery before the list, then the apply's own discovery, clock, the
    // two reads of the table that must agree, the table, and (after the
    // restart) the read back.
    ASSERT_EQ(m_device.received.size(), 7u + 64u + 1u);
    const std::vector<std::string> head(m_device.received.begin(), m_device.received.begin() + 7);
    EXPECT_EQ(head,
              (std::vector<std::string>{"?", "?", "T=00,01,02,03,04,05", "T?", "rdsetup", "rdsetup", "wrsetup"}));
    const std::vector<std::string> items(m_device.received.begin() + 7, m_device.received.end() - 1);
    ASSERT_EQ(items.size(), 64u);
    EXPECT_EQ(m_device.received.back(), "rdsetup");
    EXPECT_EQ(items[kItemFaxId], "[36]=03-1234-5678");
    EXPECT_EQ(items[kItemSmtpPassword], "[23]=pass");
    EXPECT_EQ(items[kItemSerialNumber], "[38]=SN-0042"); // unnamed slots go back as read
    EXPECT_EQ(items[63], "[63]=v63");
    // Named items take the applied values; the others keep what was read.
    for (int k = 0; k < kItemCount; ++k) {
        if (settings::IsNamedItem(k))
            EXPECT_EQ(Item(k), Work(k)) << k;
        else
            EXPECT_EQ(Item(k), m_device.table[k]) << k;
    }
    EXPECT_EQ(Item(kItemSerialNumber), "SN-0042");
    EXPECT_GE(clock.Now() - start, 3000u); // waited for the idle line
    EXPECT_TRUE(Shown().empty());
}

// The apply reports its steps in order, and the windows are pumped all
// through its waits (the restart wait alone takes seconds).
TEST_F(Apply, ReportsEachStepAndKeepsTheWindowsAnswering) {
    using settings::WriteStep;
    Loaded();
    ValidWork();
    std::vector<WriteStep> steps;
    std::uint64_t lastPump = clock.Now(), longestGap = 0;
    ui.onPump = [&] {
        longestGap = std::max(longestGap, clock.Now() - lastPump);
        lastPump = clock.Now();
    };
    const auto start = clock.Now();
    EXPECT_TRUE(
        settings::ApplySettings(store, com, ui, kDesktopApplyWords, [&](WriteStep step) { steps.push_back(step); }));
    EXPECT_EQ(steps,
              (std::vector<WriteStep>{WriteStep::Reading, WriteStep::Writing, WriteStep::Restarting, WriteStep::Checking}));
    // Each step's progress text goes out once, as it is reached.
    const std::vector<std::string> texts = ui.ProgressTexts();
    for (const char* text : {"設定を転送しました。", "Ovraの再起動が完了しました。"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), J(text)), 1) << text;
    EXPECT_GE(clock.Now() - start, 3000u);
    EXPECT_GE(ui.pumps, 10);
    EXPECT_LE(longestGap, static_cast<std::uint64_t>(CCom::kStopCheckMs));
}

TEST_F(Apply, WhatTheDeviceDidNotTakeIsShownInsteadOfTheCompletionPage) {
    Loaded();
    ValidWork();
    Work(kItemRingCount) = "5";
    m_device.table[kItemRingCount] = "2";
    m_device.keepSlot = kItemRingCount;
    RunApply(false);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    // All in Japanese, and the way back is the program's own menu.
    EXPECT_EQ(0u, shown[0].rfind(U("Ovraに書き込んだ設定を読み返したところ、次の項目が送った値と異なっています。\r\n"
                                      "[15] その他の設定/着信ベル回数: 送った値 5／Ovraの値 2\r\n"
                                      "書き込む前の設定は、次のバックアップに保存されています。\r\n"),
                                   0))
        << shown[0];
    const std::string hint = U("\r\n設定(O)メニューの「以前の設定に戻す...」で、この設定に戻せます。");
    EXPECT_EQ(shown[0].size() - hint.size(), shown[0].rfind(hint)) << shown[0];
    EXPECT_TRUE(store.IsChanged(kItemRingCount)); // still to be applied
}

TEST_F(Apply, ReadsThatDoNotAgreeWriteNothing) {
    Loaded();
    ValidWork();
    m_device.dumps = 0;
    m_device.damagedDumps = 2; // the two reads before the write differ, and from the third
    RunApply(false);
    EXPECT_EQ(Shown(), std::vector<std::string>{U("Ovraから読み出した設定が読み出すたびに異なったため、設定を書き込みませんでした。\r\n"
                                              "Ovraとの接続を確認して、もう一度やり直してください。")});
    EXPECT_FALSE(m_device.Got("wrsetup"));
    EXPECT_TRUE(store.IsChanged(kItemFaxId));
}

TEST_F(Apply, SilentDeviceMidTableIsReportedAndKeepsTheMarks) {
    Loaded();
    ValidWork();
    m_device.silentFrom = 10;
    RunApply(false);
    EXPECT_EQ(Shown(), std::vector<std::string>{kNotApplied});
    EXPECT_FALSE(m_device.Got("[11]="));
    EXPECT_EQ(Item(kItemFaxId), "06-6000-0000");
    EXPECT_TRUE(store.IsChanged(kItemFaxId));
    // The list shows the marks again and the apply can be repeated.
    m_device.silentFrom = 64;
    RunApply(true);
    EXPECT_EQ(Item(kItemFaxId), "03-1234-5678");
    EXPECT_EQ(m_device.table[kItemFaxId], "03-1234-5678");
}

TEST_F(Apply, ClockSetWithoutAnswerStopsBeforeTheTable) {
    Loaded();
    ValidWork();
    m_device.answerClock = false;
    RunApply(false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{U("Ovra時刻設定要求の応答がありません。"), kNotApplied}));
    EXPECT_FALSE(m_device.Got("wrsetup"));
    EXPECT_TRUE(store.IsChanged(kItemFaxId));
}

// The clock is read back after it is set: one the device did not take is
// told in the clock check's words, and the settings still go.
TEST_F(Apply, AClockTheDeviceDidNotTakeIsToldAndTheTableStillGoes) {
    Loaded();
    ValidWork();
    clock.SetLocalTime(2031, 3, 7, 9, 5, 3);
    m_device.keepClock = true;
    RunApply(true);
    const long off = SecondsBetween(*ParseDeviceClock("2000/01/01 00:00:00"), *ParseDeviceClock("2031/03/07 09:05:03"));
    EXPECT_EQ(Shown(), std::vector<std::string>{U("時刻を設定しましたが、Ovraの時刻がPCの時刻と") + std::to_string(off) +
                                                U("秒ずれています。\r\n時計の内容は 2000/01/01 00:00:00 です。")});
    EXPECT_EQ(m_device.table[kItemFaxId], "03-1234-5678");
    EXPECT_FALSE(store.IsChanged(kItemFaxId));
}

TEST_F(Apply, DeviceUnpluggedWhileTheListIsOpenShowsTheConnectMessageOnly) {
    Loaded();
    ValidWork();
    UserScript user(windows);
    user.Then([this](Win& d) {
        line.Unplug();
        Click(d, IDOK);
    });
    pages::RunSetupList(ctx);
    EXPECT_EQ(user.titles.size(), 2u); // the list and the wait window: no completion page
    EXPECT_EQ(Shown(), std::vector<std::string>{U("Ovraに接続できません。")});
    EXPECT_TRUE(store.IsChanged(kItemFaxId));
}

TEST_F(Apply, DevicePluggedInAfterTheStartReadsTheTableBeforeWriting) {
    // No device at start or at the list's preparation: nothing was read.
    ValidWork();
    UserScript user(windows);
    user.Then([this](Win& d) {
        Plug(); // the user connects the device while the list is open
        Click(d, IDOK);
    });
    user.Then(Next);
    pages::RunSetupList(ctx);
    ASSERT_EQ(user.titles.size(), 3u);
    EXPECT_TRUE(m_device.Got("rdsetup"));
    EXPECT_EQ(m_device.table[kItemSerialNumber], "SN-0042");
    EXPECT_EQ(m_device.table[kItemSmtpPassword], "pass");
}

} // namespace
