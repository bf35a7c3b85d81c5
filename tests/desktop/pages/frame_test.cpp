// The frame the settings pages share: titles, breadcrumbs and buttons in
// navigator and single-page mode, the intro and completion pages, placement.
#include <memory>

#include "core/device/item_index.h"

#include "desktop/pages/line_setup1.h"
#include "desktop/pages/line_setup2.h"
#include "desktop/pages/report_setup.h"
#include "desktop/pages/setup_list.h"
#include "desktop/pages/smtp_setup.h"
#include "desktop/pages/trans_mail_setup.h"
#include "desktop/pages/setup_flows.h"
#include "tests/support/drivers/desktop_driver.h"

using namespace desktoptest;

namespace {

// One row per settings page: its dialog, the caption from its template, the navigator title, the
// two navigator breadcrumb lines, and the single breadcrumb line shown outside the navigator; 【】
// marks the page itself.
struct FrameCase {
    const char* name;
    int dialogId;
    const char* resourceTitle;
    const char* naviTitle;
    const char* naviLine1;
    const char* naviLine2;
    const char* singleLine1;
};

// Second navigator line shared by the first three pages, where the current page sits on line one;
// kHead is the matching first line for the last three pages.
const char kRest[] = "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了";
const char kHead[] = " 回線の基本設定 → 呼出回数・他の設定  → メール送信の設定 → ";

// Each text passes through U() before it is compared; the navigator splits the breadcrumb after
// the mail page, so pages from "forward" on carry their bracket in line two.
const FrameCase kFrameCases[] = {
    {"line", IDD_LINE_SETUP1, "回線の基本設定", "Ｏｖｒａ：設定ナビ  【回線の基本設定】",
     "【回線の基本設定】 → 呼出回数・他の設定  → メール送信の設定 → ", kRest,
     "【回線の基本設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"ring", IDD_LINE_SETUP2, "呼出回数・他の設定", "Ｏｖｒａ：設定ナビ 【呼出回数・他の設定】",
     "回線の基本設定 → 【呼出回数・他の設定】  → メール送信の設定 → ", kRest,
     "【呼出回数・他の設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"smtp", IDD_SMTP_SETUP, "メール送信の設定", "Ｏｖｒａ：設定ナビ  【メール送信の設定】",
     " 回線の基本設定 → 呼出回数・他の設定  → 【メール送信の設定】 → ", kRest,
     "【メール送信の設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"forward", IDD_TRANS_MAIL_SETUP, "転送先と通知先の指定", "Ｏｖｒａ：設定ナビ  【転送先と通知先の指定】",
     kHead, "→ 【転送先と通知先の指定】 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【転送先と通知先の指定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"report", IDD_REPORT_SETUP, "通信レポートの送信設定", "Ｏｖｒａ：設定ナビ  【通信レポートの送信設定】",
     kHead, "→ 転送先と通知先の指定 → 【通信レポートの送信設定】 → 設定内容の一覧表示と適用 → 設定完了",
     "【通信レポートの送信設定】→ 設定内容の一覧表示と適用 → 設定完了"},
    {"list", IDD_SETUP_LIST, "設定内容の一覧表示と適用", "Ｏｖｒａ：設定ナビ  【設定内容の一覧表示と適用】",
     kHead, "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 【設定内容の一覧表示と適用】 → 設定完了",
     "【設定内容の一覧表示と適用】 → 設定完了"},
};

class FramePages : public DesktopTest {};

TEST_F(FramePages, NavigatorModeShowsTitleBreadcrumbsAndButtons) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        // The list is the one page whose OK caption is left as the template has it, so the
        // expected text there is empty.
        const bool isList = std::string(c.name) == "list";
        UserScript user(windows);
        user.Then([&](Win& d) {
            EXPECT_EQ(d.Title(), U(c.naviTitle));
            EXPECT_EQ(Text(d, IDC_TITLE1), U(c.naviLine1));
            EXPECT_EQ(Text(d, IDC_TITLE2), U(c.naviLine2));
            // The list keeps the caption of its template ("設定適用").
            EXPECT_EQ(Text(d, IDOK), isList ? std::string() : U("次項目へ進む"));
            EXPECT_TRUE(Enabled(d, IDC_BACK));
            Click(d, IDCANCEL);
        });
        // m_bNavi is set after construction and before Run, so the page reads it only when it
        // opens.
        auto page = pages::MakeSetupPage(ctx, c.dialogId);
        page->m_bNavi = true;
        EXPECT_EQ(Run(*page), IDCANCEL);
        // Leaving with cancel must not raise the back flag that the flows check to reopen the
        // previous page.
        EXPECT_FALSE(page->m_bBack);
    }
}

// m_bNavi is left as MakeSetupPage builds it, which this test takes as single-page mode.
TEST_F(FramePages, SinglePageModeShowsOneLineAndDisablesBack) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        const bool isList = std::string(c.name) == "list";
        UserScript user(windows);
        user.Then([&](Win& d) {
            EXPECT_EQ(d.Title(), U(c.resourceTitle));
            EXPECT_EQ(Text(d, IDC_TITLE1), U(c.singleLine1));
            EXPECT_EQ(Text(d, IDC_TITLE2), std::string());
            EXPECT_EQ(Text(d, IDOK), std::string()); // the template's caption stays
            // The list keeps its back button: it leads to the page again.
            EXPECT_EQ(Enabled(d, IDC_BACK), isList);
            Click(d, IDC_BACK); // does nothing where disabled
            // Only pages whose back button was disabled are still open here; the list has already
            // closed through back.
            if (d.IsOpen()) Click(d, IDCANCEL);
        });
        auto page = pages::MakeSetupPage(ctx, c.dialogId);
        const int result = Run(*page);
        // For example, the list ends with IDOK and m_bBack true after back, while the line page
        // ignores back and ends with IDCANCEL from the cancel click.
        EXPECT_EQ(result, isList ? IDOK : IDCANCEL);
        EXPECT_EQ(page->m_bBack, isList);
    }
}

// Baselines stand in for the loaded values so the test can show that the typed "099" never reaches
// the working fax id.
TEST_F(FramePages, BackStoresNothingAndEndsWithOkAndTheBackFlag) {
    Baseline(kItemFaxId, "03-1234-5678");
    Baseline(kItemFaxIdKind, "0");
    UserScript user(windows);
    user.Then([](Win& d) {
        Type(d, IDC_FAX_PART1, "099");
        Click(d, IDC_BACK);
    });
    LineSetup1Logic page(ctx);
    page.m_bNavi = true;
    // Back ends the page with IDOK, and only m_bBack tells it apart from the next button.
    EXPECT_EQ(Run(page), IDOK);
    EXPECT_TRUE(page.m_bBack);
    EXPECT_EQ(Work(kItemFaxId), "03-1234-5678");
    EXPECT_TRUE(Shown().empty());
}

// The keyboard is in the page's first field when it opens, in either mode:
// typing goes there without a Tab first.
TEST_F(FramePages, PageOpensWithTheKeyboardInItsFirstField) {
    // The two working values choose the first field: fax kind "0" focuses the number's first part
    // and "1" the free FAX-ID, and a ring count focuses that count's radio button.
    struct Case {
        const char* name;
        int dialogId;
        const char* faxIdKind; // working value 48
        const char* ring;      // working value 15
        int field;
    };
    const Case cases[] = {
        {"line, FAX number", IDD_LINE_SETUP1, "0", "", IDC_FAX_PART1},
        {"line, free FAX-ID", IDD_LINE_SETUP1, "1", "", IDC_FAX_FREE},
        {"ring count 5", IDD_LINE_SETUP2, "", "5", IDC_RING5},
        {"ring count 1", IDD_LINE_SETUP2, "", "1", IDC_RING1},
        {"smtp", IDD_SMTP_SETUP, "", "", IDC_SMTP_ACCOUNT},
        {"forward", IDD_TRANS_MAIL_SETUP, "", "", IDC_FORWARD1},
        {"report", IDD_REPORT_SETUP, "", "", IDC_REPORT_ADDRESS},
        {"list", IDD_SETUP_LIST, "", "", IDC_SETTINGS_LIST},
    };
    for (const Case& c : cases) {
        for (bool navi : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (navi ? ", navigator" : ", single page"));
            // Both values are written for every run so that one case's setting cannot carry over
            // into the next.
            Work(kItemFaxIdKind) = c.faxIdKind;
            Work(kItemRingCount) = c.ring;
            UserScript user(windows);
            user.Then([&](Win& d) {
                EXPECT_EQ(d.view.focused, c.field);
                Click(d, IDCANCEL);
            });
            auto page = pages::MakeSetupPage(ctx, c.dialogId);
            page->m_bNavi = navi;
            Run(*page);
        }
    }
}

// The script's steps are used in order by the two windows below: the first is confirmed, the
// second cancelled.
TEST_F(FramePages, IntroPageStartsOrCancels) {
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(d.Title(), U("Ｏｖｒａ：設定ナビ"));
        Click(d, IDOK);
    });
    user.Then([](Win& d) { Click(d, IDCANCEL); });
    SetupGuideLogic start;
    EXPECT_EQ(Run(start), IDOK);
    SetupGuideLogic cancel;
    EXPECT_EQ(Run(cancel), IDCANCEL);
}

TEST_F(FramePages, CompletionPageAlwaysShowsTheNavigatorTexts) {
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(d.Title(), U("Ｏｖｒａ：設定ナビ  【設定完了】"));
        // Unlike the other pages' lines, this first line leaves out the ring page.
        EXPECT_EQ(Text(d, IDC_TITLE1), U("回線の基本設定  → メール送信の設定 → "));
        EXPECT_EQ(Text(d, IDC_TITLE2),
                  U("→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 →【設定完了】"));
        Click(d, IDOK);
    });
    // SetupPostLogic takes no context and is given no mode flag, so its texts do not depend on
    // either.
    SetupPostLogic post;
    EXPECT_EQ(Run(post), IDOK);
}

} // namespace
