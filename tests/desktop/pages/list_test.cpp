// The settings list: rows, change marks, the password mask, and the checks
// before the apply with their first-failure order.
#include <functional>

#include "desktop/pages/setup_list.h"
#include "tests/support/desktop_driver.h"

using namespace desktoptest;

namespace {

class ListPage : public DesktopTest {
protected:
    // A complete, valid set as read from a device.
    void Valid() {
        Baseline(kItemFaxId, "03-1234-5678");
        Baseline(kItemFaxIdKind, "0");
        Baseline(kItemRingCount, "2");
        Baseline(kItemSpeaker, "1");
        Baseline(kItemSmtpAccount, "user01");
        Baseline(kItemSmtpPassword, "pass");
        Baseline(kItemSmtpServer, "smtp.example.com");
        Baseline(kItemSenderAddress, "fax@x.jp");
        Baseline(kItemSmtpPort, "587");
        Baseline(kItemForwardAddress1, "a@x.jp");
        Baseline(kItemForwardAddress2, "");
        Baseline(kItemNotifyAddress, "");
        Baseline(kItemReportAddress, "r@x.jp");
        Baseline(kItemReportHour, "9");
        Baseline(kItemReportMinute, "0");
        for (int i = 0; i < 7; ++i) Baseline(kItemReportMonday + i, i == 0 || i == 4 ? "1" : "0");
    }

    struct Row {
        std::string step, label, content;
    };
    // Opens the list, reads its rows, then leaves it with `button`.
    std::vector<Row> Rows(int button = IDCANCEL) {
        std::vector<Row> rows;
        UserScript user;
        user.Then([&](Win& d) {
            for (const auto& row : d.view.rows[IDC_SETTINGS_LIST]) rows.push_back({row.at(0), row.at(1), row.at(2)});
            Click(d, button);
        });
        SetupListLogic page(ctx);
        Run(page);
        return rows;
    }
};

TEST_F(ListPage, ShowsNineteenRowsWithoutMarksAfterARead) {
    Valid();
    const std::vector<Row> rows = Rows();
    const Row expected[] = {
        {U("回線の基本設定"), {}, {}},
        {{}, U("FAX-ID"), U("03-1234-5678")},
        {U("呼出回数・他の設定"), {}, {}},
        {{}, U("ベル回数"), U("2回")},
        {{}, U("スピーカーのＯＮ／ＯＦＦ"), U("ＯＮ")},
        {{}, U("日付と時刻"), U("ＰＣから取得")},
        {U("送信元のメールアドレスの設定"), {}, {}},
        {{}, U("メールアカウント名"), U("user01")},
        {{}, U("パスワード"), U("*")},
        {{}, U("送信メールサーバー (ＳＭＴＰサーバー)"), U("smtp.example.com")},
        {{}, U("送信元のメールアドレス"), U("fax@x.jp")},
        {{}, U("SMTPポート番号"), U("587")},
        {U("転送先と通知先の指定"), {}, {}},
        {{}, U("転送先メールアドレス(１)"), U("a@x.jp")},
        {{}, U("転送先メールアドレス(２)"), {}},
        {{}, U("通知先メールアドレス"), {}},
        {U("通信レポートの送信設定"), {}, {}},
        {{}, U("通信レポート送信先メールアドレス"), U("r@x.jp")},
        {{}, U("通信レポートの送信頻度"), U("月金曜日 9時0分")},
    };
    ASSERT_EQ(rows.size(), 19u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].step, expected[r].step) << r;
        EXPECT_EQ(rows[r].label, expected[r].label) << r;
        EXPECT_EQ(rows[r].content, expected[r].content) << r;
    }
}

TEST_F(ListPage, MarksRowsWhoseComparedItemsChanged) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        int row;             // 0-based row index
        const char* label;   // expected label
        const char* content; // expected content
    };
    const Case cases[] = {
        {"password", [] { Work(kItemSmtpPassword) = "newsecret"; }, 8, "(更新) パスワード", "*"},
        {"ring", [] { Work(kItemRingCount) = "5"; }, 3, "(更新) ベル回数", "5回"},
        {"speaker off", [] { Work(kItemSpeaker) = "0"; }, 4, "(更新) スピーカーのＯＮ／ＯＦＦ", "ＯＦＦ"},
        {"speaker never read", [] { Work(kItemSpeaker) = ""; }, 4, "(更新) スピーカーのＯＮ／ＯＦＦ", "ＯＮ"},
        {"case only", [] { Work(kItemForwardAddress1) = "A@x.jp"; }, 13, "(更新) 転送先メールアドレス(１)", "A@x.jp"},
        {"minute", [] { Work(kItemReportMinute) = "30"; }, 18, "(更新) 通信レポートの送信頻度", "月金曜日 9時30分"},
        // Every row whose items the apply writes changed is marked.
        {"tuesday only", [] { Work(kItemReportMonday + 1) = "1"; }, 18, "(更新) 通信レポートの送信頻度",
         "月火金曜日 9時0分"},
        {"sunday only", [] { Work(kItemReportMonday + 6) = "1"; }, 18, "(更新) 通信レポートの送信頻度",
         "月金日曜日 9時0分"},
        {"FAX-ID kind only", [] { Work(kItemFaxIdKind) = "1"; }, 1, "(更新) FAX-ID", "03-1234-5678"},
        {"weekday not exactly 1", [] { Work(kItemReportMonday) = "01"; }, 18, "(更新) 通信レポートの送信頻度",
         "金曜日 9時0分"},
        {"line kind only", [] { Work(kItemLineKind) = "0"; }, 1, "(更新) FAX-ID", "03-1234-5678"},
        {"authentication only", [] { Work(kItemSmtpAuth) = "0"; }, 11, "(更新) SMTPポート番号", "587"},
        {"sender name only", [] { Work(kItemSenderName) = "Ovra"; }, 10, "(更新) 送信元のメールアドレス", "fax@x.jp"},
        {"forwarding switched on", [] { Work(kItemForwardOn) = "1"; }, 13, "(更新) 転送先メールアドレス(１)", "a@x.jp"},
        {"report switched on", [] { Work(kItemReportOn) = "1"; }, 17, "(更新) 通信レポート送信先メールアドレス",
         "r@x.jp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Valid();
        c.edit();
        const std::vector<Row> rows = Rows();
        ASSERT_EQ(rows.size(), 19u);
        EXPECT_EQ(rows[c.row].label, U(c.label));
        EXPECT_EQ(rows[c.row].content, U(c.content));
        int marked = 0;
        for (const Row& r : rows) marked += (r.label.rfind("(更新) ", 0) == 0);
        EXPECT_EQ(marked, (std::string(c.label).rfind("(更新) ", 0) == 0) ? 1 : 0);
    }
}

TEST_F(ListPage, ApplyChecksEveryValueAndStopsAtTheFirstFailure) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* message; // nullptr: every check passes
    };
    const std::string fax21(21, '1');
    const Case cases[] = {
        {"all valid", [] {}, nullptr},
        {"FAX-ID empty", [] { Work(kItemFaxId) = ""; }, nullptr},
        {"FAX-ID 21 bytes", [&] { Work(kItemFaxId) = fax21; }, "FAX-ID番号の設定文字数が20文字を越えています。"},
        {"FAX-ID free 21 bytes",
         [&] {
             Work(kItemFaxId) = fax21;
             Work(kItemFaxIdKind) = "1";
         },
         "FAX-IDフリー文字列の設定文字数が20文字を越えています。"},
        {"FAX-ID double-byte", [] { Work(kItemFaxId) = J("０３"); }, "FAX-ID番号は半角文字にて設定してください。"},
        {"FAX-ID half-width katakana", [] { Work(kItemFaxId) = J("ｱｲｳ"); }, nullptr},
        {"account empty and password long",
         [] {
             Work(kItemSmtpAccount) = "";
             Work(kItemSmtpPassword) = std::string(17, 'p');
         },
         "メールアカウント名が設定されていません。"},
        {"account 64 bytes", [] { Work(kItemSmtpAccount) = std::string(64, 'u'); },
         "メールアカウント名の設定文字数が63文字を越えています。"},
        {"password 17", [] { Work(kItemSmtpPassword) = std::string(17, 'p'); },
         "メールパスワードの設定文字数が16文字を越えています。"},
        {"password 16 double-byte bytes", [] { Work(kItemSmtpPassword) = J("パスワード１２３"); },
         "メールパスワードは半角文字にて設定してください。"},
        {"server empty", [] { Work(kItemSmtpServer) = ""; },
         "送信メールサーバー (ＳＭＴＰサーバー)が設定されていません。"},
        {"server 33", [] { Work(kItemSmtpServer) = std::string(33, 's'); },
         "送信メールサーバー (ＳＭＴＰサーバー)の設定文字数が32文字を越えています。"},
        {"sender without at", [] { Work(kItemSenderAddress) = "fax.x.jp"; },
         "送信元のメールアドレスはアドレス形式で設定してください。"},
        {"sender only an at", [] { Work(kItemSenderAddress) = "@"; }, nullptr},
        {"forward1 empty", [] { Work(kItemForwardAddress1) = ""; }, "転送先メールアドレス(１)が設定されていません。"},
        {"forward2 a b", [] { Work(kItemForwardAddress2) = "a b"; },
         "転送先メールアドレス(２)はアドレス形式で設定してください。"},
        {"notify full-width", [] { Work(kItemNotifyAddress) = J("ｍ@x.jp"); },
         "通知先メールアドレスは半角文字にて設定してください。"},
        {"report empty", [] { Work(kItemReportAddress) = ""; },
         "通信レポート送信先メールアドレスが設定されていません。"},
        {"hour 24", [] { Work(kItemReportHour) = "24"; }, "通信レポート時刻の時間の設定値が間違っています。"},
        {"hour empty", [] { Work(kItemReportHour) = ""; }, "通信レポート時刻の時間が設定されていません。"},
        {"hour -1", [] { Work(kItemReportHour) = "-1"; }, "通信レポート時刻の時間の設定値が間違っています。"},
        {"hour x", [] { Work(kItemReportHour) = "x"; }, "通信レポート時刻の時間の設定値が間違っています。"},
        {"hour 7a", [] { Work(kItemReportHour) = "7a"; }, nullptr},
        {"hour full-width", [] { Work(kItemReportHour) = J("７"); },
         "通信レポート時刻の時間の設定値が間違っています。"},
        {"minute 059", [] { Work(kItemReportMinute) = "059"; },
         "通信レポート時刻の分の設定文字数が2文字を越えています。"},
        {"minute 60", [] { Work(kItemReportMinute) = "60"; }, "通信レポート時刻の分の設定値が間違っています。"},
        {"no weekday",
         [] {
             for (int i = 0; i < 7; ++i) Work(kItemReportMonday + i) = "0";
         },
         "通信レポートの曜日設定は少なくとも１つ設定してください。"},
        {"minute 60 and no weekday",
         [] {
             Work(kItemReportMinute) = "60";
             Work(kItemReportMonday) = Work(kItemReportMonday + 4) = "";
         },
         "通信レポート時刻の分の設定値が間違っています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Valid();
        c.edit();
        Table before;
        for (int i = 0; i < kItemCount; ++i) before[i] = Work(i);
        UserScript user;
        user.Then([&](Win& d) {
            Click(d, IDOK);
            if (c.message) {
                EXPECT_TRUE(d.IsOpen());
                Click(d, IDCANCEL);
            }
        });
        SetupListLogic page(ctx);
        const int result = Run(page);
        EXPECT_FALSE(page.m_bBack);
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], U(c.message));
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(Shown().empty());
        }
        for (int i = 0; i < kItemCount; ++i) EXPECT_EQ(Work(i), before[i]) << i; // the list never edits
    }
}

TEST(ReportScheduleText, LettersInWeekOrderThenHourAndMinuteAsStored) {
    Table work;
    for (int i = 0; i < 7; ++i) work[kItemReportMonday + i] = "1";
    work[kItemReportHour] = "07";
    work[kItemReportMinute] = "5";
    EXPECT_EQ(ReportScheduleText(work), J("月火水木金土日曜日 07時5分"));
    for (int i = 0; i < 7; ++i) work[kItemReportMonday + i] = "0";
    EXPECT_EQ(ReportScheduleText(work), J("曜日 07時5分"));
}


// The apply's wait window: each step as the apply reaches it, painted at
// once; Escape and the close box while it runs only say why it stays, and
// the apply runs to its end.
TEST(SetupWait, ShowsEachStepAndStaysUntilTheApplyEnds) {
    using settings::WriteStep;
    FakeView view;
    SetupWaitLogic* window = nullptr;
    std::vector<std::string> steps;
    SetupWaitLogic wait([&](const settings::StepReport& onStep) {
        for (WriteStep step : {WriteStep::Reading, WriteStep::Writing, WriteStep::Restarting, WriteStep::Checking}) {
            const int paints = view.paints;
            onStep(step);
            steps.push_back(view.texts[IDC_WAIT_STEP]);
            EXPECT_GT(view.paints, paints);
            if (step == WriteStep::Reading) {
                EXPECT_EQ(view.texts[IDC_WAIT_NOTE], "");
            }
            window->OnCancel(view);
            window->OnClose(view);
            EXPECT_FALSE(view.ended);
            EXPECT_EQ(view.texts[IDC_WAIT_NOTE], TXT_WAIT_CANNOT_STOP);
        }
        return true;
    });
    window = &wait;
    wait.OnInit(view);
    wait.OnTimer(view, view.timers.begin()->first);
    EXPECT_EQ(steps, (std::vector<std::string>{TXT_WAIT_STEP_READING, TXT_WAIT_STEP_WRITING,
                                                TXT_WAIT_STEP_RESTARTING, TXT_WAIT_STEP_CHECKING}));
    EXPECT_TRUE(wait.m_bApplied);
    EXPECT_EQ(view.ended, IDOK);
}

} // namespace
