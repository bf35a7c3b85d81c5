// The settings list: rows, change marks, the password mask, and the checks
// before the apply with their first-failure order.
#include <functional>

#include "desktop/pages/setup_list.h"
#include "tests/support/drivers/desktop_driver.h"
#include "tests/support/fixtures/valid_settings.h"

using namespace desktoptest;

namespace {

// Adds two helpers: Valid seeds a full device read, and Rows opens the list and collects its
// cells.
class ListPage : public DesktopTest {
protected:
    // A complete, valid set as read from a device: what the pages show (what
    // they store besides stays unread, so that a row storing it is a change),
    // with a second weekday and a minute of 0, for the frequency's wording.
    void Valid() {
        // Only settings a page shows go into the baseline; the rest stay unread.
        for (const ValidSetting& v : ValidSettings())
            if (v.onPage) Baseline(v.item, v.value);
        Baseline(kItemReportFriday, "1");
        Baseline(kItemReportMinute, "0");
    }

    // One list row as three texts. Section headings fill only step, and item rows fill only label
    // and content.
    struct Row {
        std::string step, label, content;
    };
    // Opens the list, reads its rows, then leaves it with `button`.
    std::vector<Row> Rows(int button = IDCANCEL) {
        std::vector<Row> rows;
        UserScript user(windows);
        user.Then([&](Win& d) {
            // Cells 0 to 2 of each row are copied before the button closes the window.
            for (const auto& row : d.view.rows[IDC_SETTINGS_LIST]) rows.push_back({row.at(0), row.at(1), row.at(2)});
            Click(d, button);
        });
        // The page is built only after the script is queued. Run's result is ignored because
        // callers check the rows only.
        SetupListLogic page(ctx);
        Run(page);
        return rows;
    }
};

// Five headings carry step text and the 14 item rows carry label and content. The password shows
// as a single "*", empty addresses show empty content, and the ring count gets its unit suffix.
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
        {{}, U("送信メールサーバー (ＳＭＴＰサーバー)"), U("smtp.x.jp")},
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
    // Asserting the size first keeps the loop from reading expected past its 19 entries.
    ASSERT_EQ(rows.size(), 19u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].step, expected[r].step) << r;
        EXPECT_EQ(rows[r].label, expected[r].label) << r;
        EXPECT_EQ(rows[r].content, expected[r].content) << r;
    }
}

struct MarkRow {
    const char* name;
    // Applied to the working values after Valid, so exactly one item differs from the baseline.
    std::function<void(const WorkValues&)> edit;
    int row;             // 0-based row index
    const char* label;   // expected label
    const char* content; // expected content
};
// A row is marked by the "(更新) " prefix when any item the apply writes for it differs. The speaker
// emptied still shows ON. A case-only change counts as a change. The kinds mark the FAX-ID row,
// authentication marks the port row, the sender name marks the sender address row, and the on
// switches mark the first forwarding and report address rows. Monday "01" marks the frequency row
// yet is not shown as selected, since only "1" selects a day.
const MarkRow kMarkRows[] = {
    {"password", [](const WorkValues& work) { work(kItemSmtpPassword) = "newsecret"; }, 8, "(更新) パスワード", "*"},
    {"ring", [](const WorkValues& work) { work(kItemRingCount) = "5"; }, 3, "(更新) ベル回数", "5回"},
    {"speaker off", [](const WorkValues& work) { work(kItemSpeaker) = "0"; }, 4, "(更新) スピーカーのＯＮ／ＯＦＦ", "ＯＦＦ"},
    {"speaker never read", [](const WorkValues& work) { work(kItemSpeaker) = ""; }, 4, "(更新) スピーカーのＯＮ／ＯＦＦ", "ＯＮ"},
    {"case only", [](const WorkValues& work) { work(kItemForwardAddress1) = "A@x.jp"; }, 13, "(更新) 転送先メールアドレス(１)", "A@x.jp"},
    {"minute", [](const WorkValues& work) { work(kItemReportMinute) = "30"; }, 18, "(更新) 通信レポートの送信頻度", "月金曜日 9時30分"},
    // Every row whose items the apply writes changed is marked.
    {"tuesday only", [](const WorkValues& work) { work(kItemReportMonday + 1) = "1"; }, 18, "(更新) 通信レポートの送信頻度",
     "月火金曜日 9時0分"},
    {"sunday only", [](const WorkValues& work) { work(kItemReportMonday + 6) = "1"; }, 18, "(更新) 通信レポートの送信頻度",
     "月金日曜日 9時0分"},
    {"FAX-ID kind only", [](const WorkValues& work) { work(kItemFaxIdKind) = "1"; }, 1, "(更新) FAX-ID", "03-1234-5678"},
    {"weekday not exactly 1", [](const WorkValues& work) { work(kItemReportMonday) = "01"; }, 18, "(更新) 通信レポートの送信頻度",
     "金曜日 9時0分"},
    {"line kind only", [](const WorkValues& work) { work(kItemLineKind) = "0"; }, 1, "(更新) FAX-ID", "03-1234-5678"},
    {"authentication only", [](const WorkValues& work) { work(kItemSmtpAuth) = "0"; }, 11, "(更新) SMTPポート番号", "587"},
    {"sender name only", [](const WorkValues& work) { work(kItemSenderName) = "Ovra"; }, 10, "(更新) 送信元のメールアドレス", "fax@x.jp"},
    {"forwarding switched on", [](const WorkValues& work) { work(kItemForwardOn) = "1"; }, 13, "(更新) 転送先メールアドレス(１)", "a@x.jp"},
    {"report switched on", [](const WorkValues& work) { work(kItemReportOn) = "1"; }, 17, "(更新) 通信レポート送信先メールアドレス",
     "r@x.jp"},
};

class ListPageMarks : public ListPage, public ::testing::WithParamInterface<MarkRow> {};

TEST_P(ListPageMarks, MarksRowsWhoseComparedItemsChanged) {
    const MarkRow& c = GetParam();
    SCOPED_TRACE(c.name);
    Valid();
    c.edit(WorkAccess());
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows[c.row].label, U(c.label));
    EXPECT_EQ(rows[c.row].content, U(c.content));
    int marked = 0;
    // rfind with position 0 can match only at index 0, so it tests for the prefix.
    for (const Row& r : rows) marked += (r.label.rfind("(更新) ", 0) == 0);
    // Exactly one row is marked when the expected label carries the prefix, and none otherwise.
    EXPECT_EQ(marked, (std::string(c.label).rfind("(更新) ", 0) == 0) ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Each, ListPageMarks, ::testing::ValuesIn(kMarkRows));

struct ApplyCheckRow {
    const char* name;
    std::function<void(const WorkValues&)> edit;
    const char* message; // nullptr: every check passes
};
// The checks run in item order and only the first failure is shown. An empty account hides the
// over-long password, and minute 60 hides the missing weekday. An empty FAX-ID, half-width
// katakana, a lone "@" sender and hour "7a" all pass. Minute "059" fails on length (3 over 2)
// before its value is checked. Eight double-byte characters make 16 bytes, which passes the length
// check but fails as not half-width.
const ApplyCheckRow kApplyCheckRows[] = {
    {"all valid", [](const WorkValues&) {}, nullptr},
    {"FAX-ID empty", [](const WorkValues& work) { work(kItemFaxId) = ""; }, nullptr},
    {"FAX-ID 21 bytes", [](const WorkValues& work) { work(kItemFaxId) = std::string(21, '1'); }, "FAX-ID番号の設定文字数が20文字を越えています。"},
    {"FAX-ID free 21 bytes",
     [](const WorkValues& work) {
         work(kItemFaxId) = std::string(21, '1');
         // Kind "1" makes the same 21-byte text fail with the free-string wording instead of the
         // number wording.
         work(kItemFaxIdKind) = "1";
     },
     "FAX-IDフリー文字列の設定文字数が20文字を越えています。"},
    {"FAX-ID double-byte", [](const WorkValues& work) { work(kItemFaxId) = J("０３"); }, "FAX-ID番号は半角文字にて設定してください。"},
    {"FAX-ID half-width katakana", [](const WorkValues& work) { work(kItemFaxId) = J("ｱｲｳ"); }, nullptr},
    {"account empty and password long",
     [](const WorkValues& work) {
         work(kItemSmtpAccount) = "";
         work(kItemSmtpPassword) = std::string(17, 'p');
     },
     "メールアカウント名が設定されていません。"},
    {"account 64 bytes", [](const WorkValues& work) { work(kItemSmtpAccount) = std::string(64, 'u'); },
     "メールアカウント名の設定文字数が63文字を越えています。"},
    {"password 17", [](const WorkValues& work) { work(kItemSmtpPassword) = std::string(17, 'p'); },
     "メールパスワードの設定文字数が16文字を越えています。"},
    {"password 16 double-byte bytes", [](const WorkValues& work) { work(kItemSmtpPassword) = J("パスワード１２３"); },
     "メールパスワードは半角文字にて設定してください。"},
    {"server empty", [](const WorkValues& work) { work(kItemSmtpServer) = ""; },
     "送信メールサーバー (ＳＭＴＰサーバー)が設定されていません。"},
    {"server 33", [](const WorkValues& work) { work(kItemSmtpServer) = std::string(33, 's'); },
     "送信メールサーバー (ＳＭＴＰサーバー)の設定文字数が32文字を越えています。"},
    {"sender without at", [](const WorkValues& work) { work(kItemSenderAddress) = "fax.x.jp"; },
     "送信元のメールアドレスはアドレス形式で設定してください。"},
    {"sender only an at", [](const WorkValues& work) { work(kItemSenderAddress) = "@"; }, nullptr},
    {"forward1 empty", [](const WorkValues& work) { work(kItemForwardAddress1) = ""; }, "転送先メールアドレス(１)が設定されていません。"},
    {"forward2 a b", [](const WorkValues& work) { work(kItemForwardAddress2) = "a b"; },
     "転送先メールアドレス(２)はアドレス形式で設定してください。"},
    {"notify full-width", [](const WorkValues& work) { work(kItemNotifyAddress) = J("ｍ@x.jp"); },
     "通知先メールアドレスは半角文字にて設定してください。"},
    {"report empty", [](const WorkValues& work) { work(kItemReportAddress) = ""; },
     "通信レポート送信先メールアドレスが設定されていません。"},
    {"hour 24", [](const WorkValues& work) { work(kItemReportHour) = "24"; }, "通信レポート時刻の時間の設定値が間違っています。"},
    {"hour empty", [](const WorkValues& work) { work(kItemReportHour) = ""; }, "通信レポート時刻の時間が設定されていません。"},
    {"hour -1", [](const WorkValues& work) { work(kItemReportHour) = "-1"; }, "通信レポート時刻の時間の設定値が間違っています。"},
    {"hour x", [](const WorkValues& work) { work(kItemReportHour) = "x"; }, "通信レポート時刻の時間の設定値が間違っています。"},
    {"hour 7a", [](const WorkValues& work) { work(kItemReportHour) = "7a"; }, nullptr},
    {"hour full-width", [](const WorkValues& work) { work(kItemReportHour) = J("７"); },
     "通信レポート時刻の時間の設定値が間違っています。"},
    {"minute 059", [](const WorkValues& work) { work(kItemReportMinute) = "059"; },
     "通信レポート時刻の分の設定文字数が2文字を越えています。"},
    {"minute 60", [](const WorkValues& work) { work(kItemReportMinute) = "60"; }, "通信レポート時刻の分の設定値が間違っています。"},
    {"no weekday",
     [](const WorkValues& work) {
         // Setting all seven days to "0" leaves no weekday selected.
         for (int i = 0; i < 7; ++i) work(kItemReportMonday + i) = "0";
     },
     "通信レポートの曜日設定は少なくとも１つ設定してください。"},
    {"minute 60 and no weekday",
     [](const WorkValues& work) {
         work(kItemReportMinute) = "60";
         // The chained assignment empties Monday and Friday, the only days Valid selects, so no
         // weekday remains alongside minute 60.
         work(kItemReportMonday) = work(kItemReportMonday + 4) = "";
     },
     "通信レポート時刻の分の設定値が間違っています。"},
};

class ListPageChecks : public ListPage, public ::testing::WithParamInterface<ApplyCheckRow> {};

TEST_P(ListPageChecks, ApplyChecksEveryValueAndStopsAtTheFirstFailure) {
    const ApplyCheckRow& c = GetParam();
    SCOPED_TRACE(c.name);
    Valid();
    c.edit(WorkAccess());
    Table before;
    // The snapshot is taken after the edit, so the final comparison sees only what the page itself
    // writes.
    for (int i = 0; i < kItemCount; ++i) before[i] = Work(i);
    UserScript user(windows);
    user.Then([&](Win& d) {
        Click(d, IDOK);
        // A failed check leaves the list open, and Cancel closes it so Run returns.
        if (c.message) {
            EXPECT_TRUE(d.IsOpen());
            Click(d, IDCANCEL);
        }
    });
    SetupListLogic page(ctx);
    const int result = Run(page);
    // The list is never left through back here, whether the checks pass or fail.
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

INSTANTIATE_TEST_SUITE_P(Each, ListPageChecks, ::testing::ValuesIn(kApplyCheckRows));

// Selected days are listed Monday first, then the day suffix, then hour and minute exactly as
// stored. "07" keeps its zero and "5" gets none. With no day selected only the suffix remains
// before the time.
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
    // Stays null until after construction. The apply callback dereferences it only while OnTimer
    // runs, after it is set.
    SetupWaitLogic* window = nullptr;
    std::vector<std::string> steps;
    // The apply callback reports four steps in order through onStep and returns true for a
    // completed apply.
    SetupWaitLogic wait([&](const settings::StepReport& onStep) {
        for (WriteStep step : {WriteStep::Reading, WriteStep::Writing, WriteStep::Restarting, WriteStep::Checking}) {
            // The paint count before each step must grow, which proves the step text is painted at
            // once rather than after the apply.
            const int paints = view.paints;
            onStep(step);
            steps.push_back(view.texts[IDC_WAIT_STEP]);
            EXPECT_GT(view.paints, paints);
            // Before the first cancel attempt the note is still empty, so the note comes only from
            // cancel or close.
            if (step == WriteStep::Reading) {
                EXPECT_EQ(view.texts[IDC_WAIT_NOTE], "");
            }
            // Escape and the close box while the apply runs must neither end the window nor
            // interrupt the callback; they only set the note.
            window->OnCancel(view);
            window->OnClose(view);
            EXPECT_FALSE(view.ended);
            EXPECT_EQ(view.texts[IDC_WAIT_NOTE], TXT_WAIT_CANNOT_STOP);
        }
        return true;
    });
    window = &wait;
    // OnInit registers a timer, and firing the first one runs the whole apply synchronously inside
    // OnTimer.
    wait.OnInit(view);
    wait.OnTimer(view, view.timers.begin()->first);
    EXPECT_EQ(steps, (std::vector<std::string>{TXT_WAIT_STEP_READING, TXT_WAIT_STEP_WRITING,
                                                TXT_WAIT_STEP_RESTARTING, TXT_WAIT_STEP_CHECKING}));
    // m_bApplied follows the callback's true result, and the window ends with IDOK once the apply
    // returns.
    EXPECT_TRUE(wait.m_bApplied);
    EXPECT_EQ(view.ended, IDOK);
}

} // namespace
