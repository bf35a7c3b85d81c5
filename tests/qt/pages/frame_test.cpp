// The frame the settings pages share: titles, breadcrumbs and buttons in
// navigator and single-page mode, the intro and completion pages, placement.
#include <functional>
#include <memory>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "qt/pages/line_setup1.h"
#include "qt/pages/line_setup2.h"
#include "qt/pages/report_setup.h"
#include "qt/pages/setup_list.h"
#include "qt/pages/smtp_setup.h"
#include "qt/pages/trans_mail_setup.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/pages_driver.h"

using namespace pagestest;

namespace {

// One row per settings page: a factory for a new page, the title it shows outside navigator mode,
// its navigator title, the two breadcrumb lines of navigator mode, the one breadcrumb line of
// single-page mode, and the downward offset its placement tick uses (20, 20, 90, 50, 50, 90 in
// table order, as PlacementMovesDownByThePageOffset checks).
struct FrameCase {
    const char* name;
    std::function<std::unique_ptr<CSetupPage>()> make;
    const char* resourceTitle;
    const char* naviTitle;
    const char* naviLine1;
    const char* naviLine2;
    const char* singleLine1;
    int offset;
};

// kRest is the second breadcrumb line for the first three pages, whose bracketed step is in the
// first line; kHead is the first line for the last three, whose bracketed step is in the second.
// Their spacing is kept exactly, double blanks included, because the tests compare whole strings.
const char kRest[] = "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了";
const char kHead[] = " 回線の基本設定 → 呼出回数・他の設定  → メール送信の設定 → ";

// Returns a factory rather than a page, so each loop pass builds a new window whose m_bNavi and
// m_bBack start unset; TestWindow<P, L> pairs the page with its logic class and converts to a
// CSetupPage pointer.
template <class P, class L>
std::function<std::unique_ptr<CSetupPage>()> Make() {
    return [] { return std::make_unique<TestWindow<P, L>>(theApp.m_context); };
}

// The rows follow the breadcrumb order, so each page's bracketed step moves one place right from
// row to row.
const FrameCase kFrameCases[] = {
    {"line", Make<CDialogLineSetup1, LineSetup1Logic>(), "回線の基本設定", "Ｏｖｒａ：設定ナビ  【回線の基本設定】",
     "【回線の基本設定】 → 呼出回数・他の設定  → メール送信の設定 → ", kRest,
     "【回線の基本設定】→ 設定内容の一覧表示と適用 → 設定完了", 20},
    {"ring", Make<CDialogLineSetup2, LineSetup2Logic>(), "呼出回数・他の設定", "Ｏｖｒａ：設定ナビ 【呼出回数・他の設定】",
     "回線の基本設定 → 【呼出回数・他の設定】  → メール送信の設定 → ", kRest,
     "【呼出回数・他の設定】→ 設定内容の一覧表示と適用 → 設定完了", 20},
    {"smtp", Make<CDialogSmtpSetup, SmtpSetupLogic>(), "メール送信の設定", "Ｏｖｒａ：設定ナビ  【メール送信の設定】",
     " 回線の基本設定 → 呼出回数・他の設定  → 【メール送信の設定】 → ", kRest,
     "【メール送信の設定】→ 設定内容の一覧表示と適用 → 設定完了", 90},
    {"forward", Make<CDialogTransMailSetup, TransMailSetupLogic>(), "転送先と通知先の指定", "Ｏｖｒａ：設定ナビ  【転送先と通知先の指定】",
     kHead, "→ 【転送先と通知先の指定】 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 → 設定完了",
     "【転送先と通知先の指定】→ 設定内容の一覧表示と適用 → 設定完了", 50},
    {"report", Make<CDialogReportSetup, ReportSetupLogic>(), "通信レポートの送信設定", "Ｏｖｒａ：設定ナビ  【通信レポートの送信設定】",
     kHead, "→ 転送先と通知先の指定 → 【通信レポートの送信設定】 → 設定内容の一覧表示と適用 → 設定完了",
     "【通信レポートの送信設定】→ 設定内容の一覧表示と適用 → 設定完了", 50},
    {"list", Make<CDialogSetupList, SetupListLogic>(), "設定内容の一覧表示と適用", "Ｏｖｒａ：設定ナビ  【設定内容の一覧表示と適用】",
     kHead, "→ 転送先と通知先の指定 → 通信レポートの送信設定 → 【設定内容の一覧表示と適用】 → 設定完了",
     "【設定内容の一覧表示と適用】 → 設定完了", 90},
};

// Uses PagesTest's setup unchanged; the fixture exists only to group these tests.
class FramePages : public PagesTest {};

// For every page: navigator title, both breadcrumb lines, the button texts, an enabled Back and
// read-only breadcrumb edits; the script's step ends the modal run with Cancel so that DoModal
// returns.
TEST_F(FramePages, NavigatorModeShowsTitleBreadcrumbsAndButtons) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        // Only the list page, the last before completion, labels its OK button as applying the
        // settings instead of going on.
        const bool isList = std::string(c.name) == "list";
        UserScript user;
        user.Then([&](CDialog& d) {
            EXPECT_EQ(d.windowTitle(), U(c.naviTitle));
            EXPECT_EQ(Text(d, IDC_TITLE1), U(c.naviLine1));
            EXPECT_EQ(Text(d, IDC_TITLE2), U(c.naviLine2));
            EXPECT_EQ(Text(d, IDOK), isList ? U("設定適用") : U("次項目へ進む"));
            EXPECT_EQ(Text(d, IDC_BACK), U("戻る"));
            EXPECT_EQ(Text(d, IDCANCEL), U("キャンセル"));
            EXPECT_TRUE(Button(d, IDC_BACK)->isEnabled());
            EXPECT_TRUE(Edit(d, IDC_TITLE1)->isReadOnly());
            EXPECT_TRUE(Edit(d, IDC_TITLE2)->isReadOnly());
            Click(d, IDCANCEL);
        });
        auto page = c.make();
        // Set before DoModal so that the page builds its navigator texts as it opens.
        page->Page().m_bNavi = true;
        EXPECT_EQ(page->DoModal(), IDCANCEL);
        // Cancel leaves m_bBack false; only Back sets it, as
        // BackStoresNothingAndEndsWithOkAndTheBackFlag shows.
        EXPECT_FALSE(page->Page().m_bBack);
    }
}

// Without m_bNavi the page shows its own title, a single breadcrumb line, an empty second line and
// a plain Next label.
TEST_F(FramePages, SinglePageModeShowsOneLineAndDisablesBack) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        const bool isList = std::string(c.name) == "list";
        UserScript user;
        user.Then([&](CDialog& d) {
            EXPECT_EQ(d.windowTitle(), U(c.resourceTitle));
            EXPECT_EQ(Text(d, IDC_TITLE1), U(c.singleLine1));
            EXPECT_EQ(Text(d, IDC_TITLE2), QString());
            EXPECT_EQ(Text(d, IDOK), isList ? U("設定適用") : U("次へ"));
            // The list keeps its back button: it leads to the page again.
            EXPECT_EQ(Button(d, IDC_BACK)->isEnabled(), isList);
            // Back is pressed on every page: where it is disabled the window stays up and Cancel
            // ends it with IDCANCEL, while on the list page Back ends it at once, so isVisible()
            // is false and Cancel is skipped.
            Click(d, IDC_BACK); // does nothing where disabled
            if (d.isVisible()) Click(d, IDCANCEL);
        });
        auto page = c.make();
        const int result = page->DoModal();
        // list: IDOK with m_bBack true; every other page: IDCANCEL with m_bBack false.
        EXPECT_EQ(result, isList ? IDOK : IDCANCEL);
        EXPECT_EQ(page->Page().m_bBack, isList);
    }
}

// Back ends the page with IDOK and sets m_bBack, yet stores nothing and shows no message, so the
// part typed into the first edit is lost and the FAX-ID keeps its baseline value.
TEST_F(FramePages, BackStoresNothingAndEndsWithOkAndTheBackFlag) {
    Baseline(kItemFaxId, "03-1234-5678");
    Baseline(kItemFaxIdKind, "0");
    UserScript user;
    user.Then([](CDialog& d) {
        Type(d, IDC_FAX_PART1, "099");
        Click(d, IDC_BACK);
    });
    TestWindow<CDialogLineSetup1, LineSetup1Logic> page(theApp.m_context);
    page.Page().m_bNavi = true;
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_TRUE(page.Page().m_bBack);
    EXPECT_EQ(Work(kItemFaxId), "03-1234-5678");
    EXPECT_TRUE(Shown().empty());
}

// The address and its repeat are typed alike so that the page's checks pass; Return in the repeat
// edit acts as Next, giving IDOK and storing the address.
TEST_F(FramePages, EnterInAnEditPressesNext) {
    UserScript user;
    user.Then([](CDialog& d) {
        Type(d, IDC_FORWARD1, "a@x.jp");
        Type(d, IDC_FORWARD1_AGAIN, "a@x.jp");
        SendKey(Edit(d, IDC_FORWARD1_AGAIN), Qt::Key_Return);
    });
    TestWindow<CDialogTransMailSetup, TransMailSetupLogic> page(theApp.m_context);
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_FALSE(page.Page().m_bBack);
    EXPECT_EQ(Work(kItemForwardAddress1), "a@x.jp");
}

// A page opens with the keyboard in its first field: what the user types
// lands there at once, and Tab walks the fields as they read, then the
// buttons.
TEST_F(FramePages, KeyboardStartsInTheFirstFieldAndTabFollowsTheReading) {
    // tabs lists the control ids focus visits, starting with the field focused at opening; Tab is
    // pressed once per entry, so only that many stops are checked, which is why some lists end
    // before the last button.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CSetupPage>()> make;
        std::vector<int> tabs; // from the first field on
    };
    const Case cases[] = {
        {"smtp", Make<CDialogSmtpSetup, SmtpSetupLogic>(),
         {IDC_SMTP_ACCOUNT, IDC_SMTP_PASSWORD, IDC_SMTP_SERVER, IDC_SMTP_SENDER, IDC_PORT_587, IDC_PORT_25, IDOK,
          IDCANCEL}},
        {"line", Make<CDialogLineSetup1, LineSetup1Logic>(),
         {IDC_FAX_PART1, IDC_FAX_PART2, IDC_FAX_PART3, IDC_FAX_KIND_FREE, IDC_FAX_FREE, IDOK, IDCANCEL}},
        {"forward", Make<CDialogTransMailSetup, TransMailSetupLogic>(),
         {IDC_FORWARD1, IDC_FORWARD1_AGAIN, IDC_FORWARD2, IDC_FORWARD2_AGAIN, IDC_NOTIFY, IDC_NOTIFY_AGAIN, IDOK}},
        {"report", Make<CDialogReportSetup, ReportSetupLogic>(),
         {IDC_REPORT_ADDRESS, IDC_AUTO_FILL, IDC_REPORT_ADDRESS_AGAIN, IDC_MONDAY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FAX-ID kind "0" opens the line page in number entry, so its focus starts in the first
        // number part as the case expects.
        Baseline(kItemFaxIdKind, "0");
        std::vector<int> walked;
        QString typed;
        UserScript user;
        user.Then([&](CDialog& d) {
            QWidget* focus = d.focusWidget();
            ASSERT_NE(focus, nullptr);
            // Focus must start in a line edit; it is cleared so that typed holds only these keys,
            // and each key goes to the current focus widget, so "ab1" appears only if focus stays
            // in that field.
            if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
                edit->clear();
                for (QChar ch : QStringLiteral("ab1")) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QCoreApplication::sendEvent(d.focusWidget(), &press);
                }
                typed = edit->text();
            }
            for (std::size_t i = 0; i < c.tabs.size(); ++i) {
                // Records the id held in the focused widget's ovraControlId property before each
                // Tab, so walked gets one id per entry, the first being where the page opened.
                walked.push_back(d.focusWidget()->property("ovraControlId").toInt());
                SendKey(d.focusWidget(), Qt::Key_Tab);
            }
            Click(d, IDCANCEL);
        });
        auto page = c.make();
        page->DoModal();
        EXPECT_EQ(walked, c.tabs);
        // typed stays empty, and fails here, whenever the first focused widget is not a line edit.
        EXPECT_EQ(typed, QStringLiteral("ab1"));
    }
}

// The script's two steps serve the two modal runs in order: Escape ends the first, the close box
// the second, and both give IDCANCEL.
TEST_F(FramePages, EscapeAndCloseBoxCancel) {
    UserScript user;
    user.Then([](CDialog& d) { SendKey(&d, Qt::Key_Escape); });
    user.Then([](CDialog& d) { d.close(); });
    TestWindow<CDialogLineSetup2, LineSetup2Logic> first(theApp.m_context);
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    TestWindow<CDialogReportSetup, ReportSetupLogic> second(theApp.m_context);
    EXPECT_EQ(second.DoModal(), IDCANCEL);
}

// The placement tick moves the window down once, by the page's own offset.
template <class P, class L>
struct Placed : TestWindow<P, L> {
    // Forwards the arguments as lvalue references; with none it builds CDialogSetupGuide, whose
    // windows take no context.
    template <class... Args>
    explicit Placed(Args&... args) : TestWindow<P, L>(args...) {}
    // Calls the window's timer handler directly, so placement happens without waiting on a real
    // timer.
    void Tick() { this->OnTimer(1); }
};

// Each page is shown at (100, 100) and ticked once: only the top may change, by the page's offset,
// while left and size stay; hide() leaves no window shown for the next page.
TEST_F(FramePages, PlacementMovesDownByThePageOffset) {
    auto check = [](auto& page, int offset) {
        page.show();
        page.move(100, 100);
        const QRect before = page.frameGeometry();
        page.Tick();
        EXPECT_EQ(page.frameGeometry().left(), before.left());
        EXPECT_EQ(page.frameGeometry().top(), before.top() + offset);
        EXPECT_EQ(page.frameGeometry().size(), before.size());
        page.hide();
    };
    {
        Placed<CDialogLineSetup1, LineSetup1Logic> p(theApp.m_context);
        check(p, 20);
    }
    {
        Placed<CDialogLineSetup2, LineSetup2Logic> p(theApp.m_context);
        check(p, 20);
    }
    {
        Placed<CDialogSmtpSetup, SmtpSetupLogic> p(theApp.m_context);
        check(p, 90);
    }
    {
        Placed<CDialogTransMailSetup, TransMailSetupLogic> p(theApp.m_context);
        check(p, 50);
    }
    {
        Placed<CDialogReportSetup, ReportSetupLogic> p(theApp.m_context);
        check(p, 50);
    }
    {
        Placed<CDialogSetupList, SetupListLogic> p(theApp.m_context);
        check(p, 90);
    }
    {
        Placed<CDialogSetupGuide, SetupGuideLogic> p;
        check(p, 10);
    }
}

// The buttons stay on the screen: near the bottom of the work area the
// offset gives way, and a page placed lower than that comes up.
TEST_F(FramePages, PlacementKeepsTheButtonsOnTheScreen) {
    // Uses the list page, whose 90-pixel offset is the largest.
    Placed<CDialogSetupList, SetupListLogic> page(theApp.m_context);
    page.show();
    // availableGeometry is the screen less its panels, the area the buttons must stay inside.
    const QRect work = page.screen()->availableGeometry();
    const int height = page.frameGeometry().height();
    // Without room for the window plus 90 pixels every case would clamp and the first would prove
    // nothing.
    ASSERT_LT(height + 90, work.height()) << "the screen is too low to show the rule";
    // QRect::bottom() is top + height - 1, so lowest is the top at which the window's last row is
    // the work area's last row; for a bottom of 1079 and a height of 600, lowest is 480.
    const int lowest = work.bottom() + 1 - height;
    const struct {
        const char* what;
        int top;
        int expected;
    } cases[] = {
        {"room below", lowest - 90, lowest},
        {"near the bottom", lowest - 30, lowest},
        {"already past it", lowest + 40, lowest},
    };
    // With lowest 480: a top of 390 moves down 90 to exactly 480; a top of 450 would reach 540 and
    // stops at 480; a top of 520 is moved up to 480.
    for (const auto& c : cases) {
        // 10 pixels in from the left keeps the window inside the work area sideways.
        page.move(work.left() + 10, c.top);
        page.Tick();
        EXPECT_EQ(page.frameGeometry().top(), c.expected) << c.what;
        EXPECT_LE(page.frameGeometry().bottom(), work.bottom()) << c.what;
    }
    page.hide();
}

// Next pressed before the first tick: the ended page must not come back.
TEST_F(FramePages, PlacementTickAfterThePageEndedLeavesItClosed) {
    // Neither window was ever shown; a tick arriving after the page ended must leave it hidden,
    // not bring it back.
    Placed<CDialogSmtpSetup, SmtpSetupLogic> page(theApp.m_context);
    page.Tick();
    EXPECT_FALSE(page.isVisible());
    Placed<CDialogSetupGuide, SetupGuideLogic> guide;
    guide.Tick();
    EXPECT_FALSE(guide.isVisible());
}

// Collects label texts in the order findChildren returns them; the intro and completion tests
// check the first, the last and the count.
std::vector<QString> Labels(CDialog& d) {
    std::vector<QString> out;
    for (QLabel* l : d.findChildren<QLabel*>()) out.push_back(l->text());
    return out;
}

// The first step starts the intro and the second cancels it, so the first window gives IDOK and
// the second IDCANCEL.
TEST_F(FramePages, IntroPageStartsOrCancels) {
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), U("Ｏｖｒａ：設定ナビ"));
        EXPECT_EQ(Text(d, IDOK), U("設定の開始"));
        EXPECT_EQ(Text(d, IDCANCEL), U("キャンセル"));
        const auto labels = Labels(d);
        EXPECT_EQ(labels.front(), U("設定ナビでは、Ｏｖｒａの各種設定を快適に行っていただけるようにご案内します。"));
        EXPECT_EQ(labels.back(), U("では、「設定の開始」ボタンを押して設定を開始してください。"));
        EXPECT_EQ(labels.size(), 14u);
        Click(d, IDOK);
    });
    user.Then([](CDialog& d) { Click(d, IDCANCEL); });
    TestWindow<CDialogSetupGuide, SetupGuideLogic> start;
    EXPECT_EQ(start.DoModal(), IDOK);
    TestWindow<CDialogSetupGuide, SetupGuideLogic> cancel;
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);
}

// m_bNavi is never set here, yet the completion page shows the navigator title and both breadcrumb
// lines.
TEST_F(FramePages, CompletionPageAlwaysShowsTheNavigatorTexts) {
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), U("Ｏｖｒａ：設定ナビ  【設定完了】"));
        EXPECT_EQ(Text(d, IDC_TITLE1), U("回線の基本設定  → メール送信の設定 → "));
        EXPECT_EQ(Text(d, IDC_TITLE2),
                  U("→ 転送先と通知先の指定 → 通信レポートの送信設定 → 設定内容の一覧表示と適用 →【設定完了】"));
        EXPECT_EQ(Text(d, IDOK), U("ＯＫ"));
        const auto labels = Labels(d);
        EXPECT_EQ(labels.front(), U("設定が完了しました。"));
        EXPECT_EQ(labels.back(), U("設定ナビを利用しても、もちろんＯＫです。"));
        EXPECT_EQ(labels.size(), 12u);
        Click(d, IDOK);
    });
    TestWindow<CDialogSetupPost, SetupPostLogic> post;
    // Only the texts are checked; OK just closes the page.
    post.DoModal();
}

} // namespace
