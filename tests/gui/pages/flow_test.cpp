// The settings flows of the main window (navigator, single pages, the list
// alone) and the apply, against a scripted device on a virtual clock.
#include <cstdio>
#include <memory>

#include <QTreeWidget>

#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "gui/app/ovra_win_dlg.h"
#include "gui/frame/qt_user_interface.h"
#include "gui/pages/line_setup1.h"
#include "gui/pages/line_setup2.h"
#include "gui/pages/report_setup.h"
#include "gui/pages/smtp_setup.h"
#include "gui/pages/trans_mail_setup.h"
#include "tests/gui/pages_driver.h"
#include "tests/support/scripted_line.h"
#include "tests/support/virtual_clock.h"

using namespace pagestest;

namespace {

// A device answering discovery, the bulk read, the clock set and the bulk
// write, with switches for the faults the apply must survive.
class FakeDevice {
public:
    explicit FakeDevice(ScriptedLine& line) : m_line(line) {
        for (int k = 0; k < kItemCount; ++k) table[k] = "v" + std::to_string(k);
        table[kItemSerialNumber] = "SN-0042";
        table[kItemFaxId] = "06-6000-0000";
        table[kItemFaxIdKind] = "0";
        for (int k = 39; k <= 45; ++k) table[k] = k == 39 ? "1" : "0";
        line.Device([this](const std::string& text) { return Handle(text); });
    }

    std::string table[kItemCount];
    bool answerClock = true;
    int silentFrom = 64; // item lines from this index on get no answer
    int keepSlot = -1;   // this slot keeps its value through a write, answered "YES" all the same
    int damagedDumps = 0; // the first this many dumps each double a byte of slot 50 (a different one each)
    int dumps = 0;
    std::vector<std::string> received;

    bool Got(const std::string& prefix) const {
        for (const auto& r : received)
            if (r.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }

private:
    std::string Handle(const std::string& text) {
        received.push_back(text);
        if (m_writing && text.size() >= 5 && text[0] == '[' && text[4] == '=') {
            const int k = std::stoi(text.substr(1, 2));
            if (k >= silentFrom) return "";
            if (k != keepSlot) table[k] = text.substr(5);
            if (k == kItemCount - 1) {
                m_writing = false;
                // The end comes after the table is stored, the idle line after the restart.
                m_line.After(300, "OK\r\n");
                m_line.After(3000, J("RING 待機中・・・") + "\r\n");
            }
            return "YES\r\n";
        }
        m_writing = false;
        if (text == "?") return "ZEL Ovra\r\n";
        if (text.compare(0, 2, "T=") == 0) return answerClock ? "OK\r\n" : "";
        if (text == "wrsetup") {
            m_writing = true;
            return "";
        }
        if (text == "rdsetup") {
            std::string dump;
            char tag[8];
            for (int k = 0; k < kItemCount; ++k) {
                std::snprintf(tag, sizeof tag, "[%02d]=", k);
                std::string value = table[k];
                if (k == 50 && dumps < damagedDumps && !value.empty())
                    value.insert(static_cast<std::size_t>(dumps) % value.size(), 1, value[dumps % value.size()]);
                dump += tag + value + "\r\n";
            }
            ++dumps;
            return dump + "OK\r\n";
        }
        return "NG\r\n";
    }

    ScriptedLine& m_line;
    bool m_writing = false;
};

class Flow : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        theApp.m_store.DefineItems(EmptyProfile());
        for (int k = 0; k < kItemCount; ++k) {
            theApp.m_store.m_strWorkValue[k].clear();
            theApp.m_com.m_values[k].clear();
        }
        theApp.m_com.m_bValuesRead = false;
        theApp.m_com.SetUserInterface(m_ui);
        theApp.m_com.SetClock(m_clock);
        theApp.m_com.SetPortOpener(m_ports);
        m_main = std::make_unique<COvraWinDlg>();
    }
    void TearDown() override {
        theApp.m_com.Close();
        theApp.m_com.SetPortOpener(platform::SystemPorts());
        theApp.m_com.SetClock(platform::SystemClock());
        theApp.m_com.SetUserInterface(NullUserInterface());
        PagesTest::TearDown();
    }
    void Plug() { m_ports.Add("COM1", m_line); }
    // As after the start-up load with the device present.
    void Loaded() {
        Plug();
        ASSERT_TRUE(theApp.m_com.Connect());
        theApp.m_store.LoadDeviceSettings(theApp.m_com, m_ui, false);
        ASSERT_TRUE(theApp.m_store.m_bSettingsLoaded);
        m_device.received.clear();
    }
    static std::string Item(int k) { return theApp.m_store.m_items[k].GetValue(); }
    static bool AllReverted() {
        for (int k = 0; k < kItemCount; ++k)
            if (theApp.m_store.IsChanged(k)) return false;
        return true;
    }
    static std::vector<QString> Marked(CDialog& d) {
        std::vector<QString> out;
        auto* list = d.Item<QTreeWidget>(CDialogSetupList::IDC_LIST);
        if (!list) {
            ADD_FAILURE() << "not the list: " << d.windowTitle().toStdString();
            return out;
        }
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(1).startsWith(U("(更新) "))) out.push_back(list->topLevelItem(r)->text(1));
        return out;
    }
    // A valid set for the list checks, entered as a user would have stored it.
    static void ValidWork() {
        const struct {
            int k;
            const char* v;
        } values[] = {
            {kItemFaxId, "03-1234-5678"},
            {kItemFaxIdKind, "0"},
            {kItemSmtpAccount, "user01"},
            {kItemSmtpPassword, "pass"},
            {kItemSmtpServer, "smtp.isp.example.net"},
            {kItemSenderAddress, "fax@x.jp"},
            {kItemForwardAddress1, "a@x.jp"},
            {kItemForwardAddress2, ""},
            {kItemNotifyAddress, ""},
            {kItemReportAddress, "r@x.jp"},
            {kItemReportHour, "9"},
            {kItemReportMinute, "0"},
            {kItemReportMonday, "1"},
            // What the pages store besides what they show: line kind, SMTP
            // authentication, sender name, forwarding and report switched on.
            {kItemLineKind, "0"},
            {kItemSmtpAuth, "1"},
            {kItemSenderName, "Ovra"},
            {kItemForwardOn, "1"},
            {kItemReportOn, "1"},
        };
        for (const auto& v : values) Work(v.k) = v.v;
    }

    QtUserInterface m_ui;
    VirtualClock m_clock;
    ScriptedPorts m_ports;
    ScriptedLine m_line{m_clock};
    FakeDevice m_device{m_line};
    std::unique_ptr<COvraWinDlg> m_main;
};

const QString kNotApplied =
    U("設定内容をＯｖｒａに適用できませんでした。\r\n"
      "Ｏｖｒａとの接続を確認し、メニュー「設定」の「設定内容の一覧表示と適用」から、もう一度「設定適用」を押してくださ"
      "い。");

auto Next = [](CDialog& d) { Click(d, IDOK); };
auto Back = [](CDialog& d) { Click(d, IDC_BACK); };
auto Cancel = [](CDialog& d) { Click(d, IDCANCEL); };

TEST_F(Flow, MenuCommandsOfTheSettingsAreEnabled) {
    for (int id : {32804, 32807, 32845, 32810, 32811, 32812, 32817}) {
        ASSERT_NE(m_main->CommandAction(id), nullptr) << id;
        EXPECT_TRUE(m_main->CommandAction(id)->isEnabled()) << id;
    }
}

TEST_F(Flow, IntroCancelledTouchesNoDevice) {
    Plug();
    UserScript user;
    user.Then(Cancel);
    m_main->OnSetupNavi();
    EXPECT_TRUE(m_ports.requested.empty());
    EXPECT_TRUE(m_device.received.empty());
    EXPECT_EQ(user.titles.size(), 1u);
}

TEST_F(Flow, NavigatorReadsTheDeviceOnceAndWalksBackAndForth) {
    Plug();
    UserScript user;
    user.Then(Next) // intro
        .Then(Back) // step 1: back shows step 1 again
        .Then(Next)
        .Then(Next)            // step 2
        .Then([](CDialog& d) { // step 3: an edit left with back is lost
            EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_SERVER), U("v20"));
            Type(d, CDialogSmtpSetup::IDC_SERVER, "typed.example.net");
            Click(d, IDC_BACK);
        })
        .Then(Next) // step 2 again
        .Then([](CDialog& d) {
            EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_SERVER), U("v20"));
            Click(d, IDCANCEL);
        });
    m_main->OnSetupNavi();
    const std::vector<QString> expected = {
        U("Ｏｖｒａ：設定ナビ"),
        U("Ｏｖｒａ：設定ナビ  【回線の基本設定】"),
        U("Ｏｖｒａ：設定ナビ  【回線の基本設定】"),
        U("Ｏｖｒａ：設定ナビ 【呼出回数・他の設定】"),
        U("Ｏｖｒａ：設定ナビ  【メール送信の設定】"),
        U("Ｏｖｒａ：設定ナビ 【呼出回数・他の設定】"),
        U("Ｏｖｒａ：設定ナビ  【メール送信の設定】"),
    };
    EXPECT_EQ(user.titles, expected);
    EXPECT_TRUE(theApp.m_store.m_bSettingsLoaded);
    EXPECT_EQ(std::count(m_device.received.begin(), m_device.received.end(), "rdsetup"), 1);
    EXPECT_TRUE(AllReverted());
}

TEST_F(Flow, NavigatorCancelOnStepFourDropsEverythingStoredBefore) {
    Loaded();
    Work(kItemReportMinute) = "45"; // stored in an earlier flow, never applied
    UserScript user;
    user.Then(Next)
        .Then([](CDialog& d) {
            Click(d, CDialogLineSetup1::IDC_KIND_FREE);
            Type(d, CDialogLineSetup1::IDC_FAX_FREE, "+81 3 1234");
            Click(d, IDOK);
        })
        .Then([](CDialog& d) {
            Click(d, CDialogLineSetup1::IDC_KIND_FREE);
            Click(d, IDOK);
        })
        .Then([](CDialog& d) {
            Type(d, CDialogSmtpSetup::IDC_ACCOUNT, "someone");
            Type(d, CDialogSmtpSetup::IDC_PASSWORD, "pw");
            Type(d, CDialogSmtpSetup::IDC_SENDER, "me@x.jp");
            Click(d, IDOK);
        })
        .Then(Cancel);
    m_main->OnSetupNavi();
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
    for (int k = 0; k < kItemCount; ++k) theApp.m_store.m_items[k].m_strValue = Work(k); // as if applied before
    m_clock.SetLocalTime(2031, 3, 7, 9, 5, 3);
    UserScript user;
    user.Then(Next).Then(Next).Then([](CDialog& d) {
        Click(d, CDialogLineSetup2::IDC_RING2);
        Click(d, IDOK);
    });
    user.Then(Next).Then(Next).Then(Next).Then([](CDialog& d) {
        EXPECT_EQ(Marked(d), std::vector<QString>{U("(更新) ベル回数")});
        Click(d, IDOK);
    });
    user.Then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), U("Ｏｖｒａ：設定ナビ  【設定完了】"));
        Click(d, IDOK);
    });
    m_main->OnSetupNavi();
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
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), U("メール送信の設定"));
        EXPECT_FALSE(Button(d, IDC_BACK)->isEnabled());
        EXPECT_EQ(Text(d, IDC_TITLE2), QString());
        Type(d, CDialogSmtpSetup::IDC_SERVER, "smtp.new.example.net");
        Click(d, IDOK);
    });
    user.Then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), U("設定内容の一覧表示と適用"));
        // The page also stores the sender name "Ovra": its row is marked too.
        EXPECT_EQ(Marked(d), (std::vector<QString>{U("(更新) 送信メールサーバー (ＳＭＴＰサーバー)"),
                                                   U("(更新) 送信元のメールアドレス"), U("(更新) SMTPポート番号"),
                                                   U("(更新) 通信レポートの送信頻度")}));
        Click(d, IDC_BACK);
    });
    user.Then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), U("メール送信の設定"));
        EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_SERVER), U("smtp.new.example.net"));
        Click(d, IDCANCEL);
    });
    m_main->RunSinglePage<CDialogSmtpSetup>();
    EXPECT_EQ(user.titles.size(), 3u);
    EXPECT_TRUE(AllReverted());
    EXPECT_EQ(Work(kItemSmtpServer), "v20");
    EXPECT_EQ(Work(kItemReportHour), "v27");
}

TEST_F(Flow, ListAloneBackKeepsTheEditsForTheNextList) {
    Loaded();
    Work(kItemFaxId) = "06-1111-2222";
    UserScript user;
    user.Then(Back);
    m_main->OnSetupList();
    EXPECT_EQ(Work(kItemFaxId), "06-1111-2222");
    user.Then([](CDialog& d) {
        EXPECT_EQ(Marked(d), std::vector<QString>{U("(更新) FAX-ID")});
        Click(d, IDCANCEL);
    });
    m_main->OnSetupList();
    EXPECT_EQ(Work(kItemFaxId), "06-6000-0000");
}

TEST_F(Flow, WithoutADevicePagesOpenWithTheValuesAsTheyAre) {
    Work(kItemForwardAddress1) = "kept@x.jp";
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(Text(d, CDialogTransMailSetup::IDC_FORWARD1), U("kept@x.jp"));
        Click(d, IDCANCEL);
    });
    m_main->RunSinglePage<CDialogTransMailSetup>();
    EXPECT_EQ(Shown(), std::vector<QString>{U("Ovraに接続できません。")});
    EXPECT_FALSE(theApp.m_store.m_bSettingsLoaded);
    EXPECT_EQ(Work(kItemForwardAddress1), ""); // cancel copies the item values (profile defaults)
}

// --- the apply --------------------------------------------------------------

class Apply : public Flow {
protected:
    // Opens the list from the menu and presses apply; `completion` says
    // whether the completion page must follow.
    void RunApply(bool completion) {
        UserScript user;
        user.Then(Next);
        if (completion) user.Then(Next);
        m_main->OnSetupList();
        ASSERT_GE(user.titles.size(), 2u);
        EXPECT_EQ(user.titles[1], U("Ｏｖｒａ：設定ガイド 【設定中】"));
        EXPECT_EQ(user.titles.size(), completion ? 3u : 2u);
    }
};

TEST_F(Apply, SendsClockAndTableThenWaitsForTheRestart) {
    Loaded();
    ValidWork();
    m_clock.SetLocalTime(2100, 1, 2, 3, 4, 5);
    const auto start = m_clock.Now();
    RunApply(true);
    // Discovery before the list, then the apply's own discovery, clock, the
    // two reads of the table that must agree, the table, and (after the
    // restart) the read back.
    ASSERT_EQ(m_device.received.size(), 6u + 64u + 1u);
    const std::vector<std::string> head(m_device.received.begin(), m_device.received.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"?", "?", "T=00,01,02,03,04,05", "rdsetup", "rdsetup", "wrsetup"}));
    const std::vector<std::string> items(m_device.received.begin() + 6, m_device.received.end() - 1);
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
    EXPECT_GE(m_clock.Now() - start, 3000u); // waited for the idle line
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Apply, WhatTheDeviceDidNotTakeIsShownInsteadOfTheCompletionPage) {
    Loaded();
    ValidWork();
    Work(kItemRingCount) = "5";
    m_device.table[kItemRingCount] = "2";
    m_device.keepSlot = kItemRingCount;
    RunApply(false);
    const std::vector<QString> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(U("Ovraに書き込んだ設定を読み返したところ、次の項目が送った値と異なっています。\r\n"
                                      "[15] その他の設定/着信ベル回数: sent 5, device holds 2\r\n"
                                      "書き込む前の設定はバックアップ ")))
        << shown[0].toStdString();
    EXPECT_TRUE(theApp.m_store.IsChanged(kItemRingCount)); // still to be applied
}

TEST_F(Apply, ReadsThatDoNotAgreeWriteNothing) {
    Loaded();
    ValidWork();
    m_device.dumps = 0;
    m_device.damagedDumps = 2; // the two reads before the write differ, and from the third
    RunApply(false);
    EXPECT_EQ(Shown(), std::vector<QString>{U("Ovraから読み出した設定が読み出すたびに異なったため、設定を書き込みませんでした。\r\n"
                                              "Ovraとの接続を確認して、もう一度やり直してください。")});
    EXPECT_FALSE(m_device.Got("wrsetup"));
    EXPECT_TRUE(theApp.m_store.IsChanged(kItemFaxId));
}

TEST_F(Apply, SilentDeviceMidTableIsReportedAndKeepsTheMarks) {
    Loaded();
    ValidWork();
    m_device.silentFrom = 10;
    RunApply(false);
    EXPECT_EQ(Shown(), std::vector<QString>{kNotApplied});
    EXPECT_FALSE(m_device.Got("[11]="));
    EXPECT_EQ(Item(kItemFaxId), "06-6000-0000");
    EXPECT_TRUE(theApp.m_store.IsChanged(kItemFaxId));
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
    EXPECT_EQ(Shown(), (std::vector<QString>{U("Ovra時刻設定要求の応答がありません。"), kNotApplied}));
    EXPECT_FALSE(m_device.Got("wrsetup"));
    EXPECT_TRUE(theApp.m_store.IsChanged(kItemFaxId));
}

TEST_F(Apply, DeviceUnpluggedWhileTheListIsOpenShowsTheConnectMessageOnly) {
    Loaded();
    ValidWork();
    UserScript user;
    user.Then([this](CDialog& d) {
        m_line.Unplug();
        Click(d, IDOK);
    });
    m_main->OnSetupList();
    EXPECT_EQ(user.titles.size(), 2u); // the list and the wait window: no completion page
    EXPECT_EQ(Shown(), std::vector<QString>{U("Ovraに接続できません。")});
    EXPECT_TRUE(theApp.m_store.IsChanged(kItemFaxId));
}

TEST_F(Apply, DevicePluggedInAfterTheStartReadsTheTableBeforeWriting) {
    // No device at start or at the list's preparation: nothing was read.
    ValidWork();
    UserScript user;
    user.Then([this](CDialog& d) {
        Plug(); // the user connects the device while the list is open
        Click(d, IDOK);
    });
    user.Then(Next);
    m_main->OnSetupList();
    ASSERT_EQ(user.titles.size(), 3u);
    EXPECT_TRUE(m_device.Got("rdsetup"));
    EXPECT_EQ(m_device.table[kItemSerialNumber], "SN-0042");
    EXPECT_EQ(m_device.table[kItemSmtpPassword], "pass");
}

} // namespace
