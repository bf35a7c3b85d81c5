// The Qt drawing of the settings pages: what their logic cannot see (the
// controls' look and the list's columns), and one run through each page by
// keyboard and mouse, so that every control reaches its logic. The rules
// themselves are tested in tests/desktop.
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include "desktop/pages/setup_flows.h"
#include "qt/app/ovra_win_app.h"
#include "qt/pages/line_setup1.h"
#include "qt/pages/line_setup2.h"
#include "qt/pages/setup_list.h"
#include "qt/pages/smtp_setup.h"
#include "qt/pages/trans_mail_setup.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/pages_driver.h"

using namespace pagestest;

namespace {

// Checks the Qt windows built for the settings pages: how single controls look, the list's columns
// and rows, whether each page's window carries every control its logic names, and one scripted run
// through each page from the menu. Each test queues lambdas in a UserScript, one per modal window
// in the order the windows open, and only then opens a window through TestWindow or a page flow.
// Each lambda acts on the CDialog it is handed and ends by clicking OK or Cancel, so the next
// window can open. Values are seeded with Baseline, and IsChanged on the application store shows
// what a flow left marked.
class PageWindows : public PagesTest {};

TEST_F(PageWindows, ControlsLookAsTheTemplatesSay) {
    Baseline(kItemFaxId, "03-1234-5678");
    Baseline(kItemFaxIdKind, "0");
    UserScript user;
    user.Then([](CDialog& d) {
        // Alignment is a set of flags, so the horizontal-centre bit is masked out before the
        // comparison.
        EXPECT_EQ(Edit(d, IDC_FAX_PART1)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        EXPECT_TRUE(Edit(d, IDC_TITLE1)->isReadOnly());
        EXPECT_TRUE(Edit(d, IDC_TITLE2)->isReadOnly());
        Click(d, IDCANCEL);
    });
    // This step serves the second window opened, the ring-count page, whose radio buttons carry
    // the count labels.
    user.Then([](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_RING1), U("１回"));
        EXPECT_EQ(Text(d, IDC_RING2), U("２回"));
        EXPECT_EQ(Text(d, IDC_RING5), U("５回"));
        EXPECT_TRUE(Edit(d, IDC_DATE_TIME)->isReadOnly());
        Click(d, IDCANCEL);
    });
    user.Then([](CDialog& d) {
        EXPECT_EQ(Edit(d, IDC_SMTP_PASSWORD)->echoMode(), QLineEdit::Password);
        Click(d, IDCANCEL);
    });
    // The three windows open one after another, each taking the next queued step, and each step's
    // cancel comes back as DoModal's result.
    TestWindow<CDialogLineSetup1, LineSetup1Logic> line(theApp.m_context);
    EXPECT_EQ(line.DoModal(), IDCANCEL);
    TestWindow<CDialogLineSetup2, LineSetup2Logic> ring(theApp.m_context);
    EXPECT_EQ(ring.DoModal(), IDCANCEL);
    TestWindow<CDialogSmtpSetup, SmtpSetupLogic> smtp(theApp.m_context);
    EXPECT_EQ(smtp.DoModal(), IDCANCEL);
}

TEST_F(PageWindows, ListShowsItsColumnsAndRowsWhole) {
    Baseline(kItemSmtpServer, "smtp.example.com");
    UserScript user;
    user.Then([](CDialog& d) {
        auto* list = d.Item<QTreeWidget>(IDC_SETTINGS_LIST);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->headerItem()->text(0), U("手順名"));
        EXPECT_EQ(list->headerItem()->text(1), U("項目名"));
        EXPECT_EQ(list->headerItem()->text(2), U("内容"));
        // The design widths, widened where the font needs it: no label is cut.
        EXPECT_EQ(list->columnWidth(0), 160);
        EXPECT_GE(list->columnWidth(1), 200);
        EXPECT_GE(list->columnWidth(2), 320);
        ASSERT_EQ(list->topLevelItemCount(), 19);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QString label = list->topLevelItem(r)->text(1);
            // Every item label in column 1 must fit with 8 pixels to spare.
            EXPECT_LE(list->fontMetrics().horizontalAdvance(label), list->columnWidth(1) - 8) << r;
            // Any row that has text in column 0 must span all columns.
            EXPECT_TRUE(list->topLevelItem(r)->text(0).isEmpty() || list->topLevelItem(r)->isFirstColumnSpanned());
        }
        // Row 9 shows the seeded SMTP server both as text and as its tooltip.
        EXPECT_EQ(list->topLevelItem(9)->text(2), U("smtp.example.com"));
        EXPECT_EQ(list->topLevelItem(9)->toolTip(2), U("smtp.example.com"));
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
        Click(d, IDCANCEL);
    });
    TestWindow<CDialogSetupList, SetupListLogic> list(theApp.m_context);
    EXPECT_EQ(list.DoModal(), IDCANCEL);
}

// Every window a flow opens has each control its logic names.
TEST_F(PageWindows, EveryWindowHasTheControlsOfItsLogic) {
    for (int id : {IDD_LINE_SETUP1, IDD_LINE_SETUP2, IDD_SMTP_SETUP, IDD_TRANS_MAIL_SETUP, IDD_REPORT_SETUP,
                   IDD_SETUP_LIST}) {
        // MakeSetupPage builds the logic for one dialog id, and BuildQtWindow builds its window
        // with no parent; MissingControls lists the ids the logic names but the window lacks.
        auto logic = pages::MakeSetupPage(theApp.m_context, id);
        auto window = BuildQtWindow(nullptr, *logic);
        ASSERT_NE(window, nullptr) << id;
        EXPECT_TRUE(window->MissingControls().empty()) << id;
    }
}

// One page after the other from the menu, typed into and stored with next;
// the list then marks what each stored, and cancel takes it all back.
struct PageRunRow {
    // Dialog id that RunSinglePage opens from the menu.
    int page;
    // Keys and clicks for that page, done before OK stores them.
    std::function<void(CDialog&)> type;
    // Column-1 label, update prefix included, that the list must show once the page has stored.
    const char* marked;
};
const PageRunRow kPageRunRows[] = {
    {IDD_LINE_SETUP1,
     [](CDialog& d) {
         Click(d, IDC_FAX_KIND_FREE);
         Type(d, IDC_FAX_FREE, "+81 3 1234");
     },
     "(更新) FAX-ID"},
    {IDD_LINE_SETUP2, [](CDialog& d) { Click(d, IDC_RING5); }, "(更新) ベル回数"},
    {IDD_SMTP_SETUP,
     [](CDialog& d) {
         Type(d, IDC_SMTP_ACCOUNT, "user01");
         Type(d, IDC_SMTP_PASSWORD, "pw");
         Type(d, IDC_SMTP_SERVER, "smtp.x.jp");
         Type(d, IDC_SMTP_SENDER, "me@x.jp");
         // Choosing port 25 must leave the 587 choice unchecked.
         Click(d, IDC_PORT_25);
         EXPECT_FALSE(Checked(d, IDC_PORT_587));
     },
     "(更新) メールアカウント名"},
    {IDD_TRANS_MAIL_SETUP,
     [](CDialog& d) {
         Type(d, IDC_FORWARD1, "a@x.jp");
         // The address is typed twice, into the field and into its repeat.
         Type(d, IDC_FORWARD1_AGAIN, "a@x.jp");
     },
     "(更新) 転送先メールアドレス(１)"},
    {IDD_REPORT_SETUP,
     [](CDialog& d) {
         Click(d, IDC_AUTO_FILL);
         Type(d, IDC_REPORT_ADDRESS, "r@x.jp");
         Type(d, IDC_REPORT_ADDRESS_AGAIN, "r@x.jp");
         Type(d, IDC_REPORT_HOUR, "9");
         Click(d, IDC_FRIDAY);
     },
     "(更新) 通信レポートの送信頻度"},
};

class PageWindowsRun : public PageWindows, public ::testing::WithParamInterface<PageRunRow> {};

TEST_P(PageWindowsRun, OneRunThroughEachPage) {
    const PageRunRow& c = GetParam();
    // The expected label names the row in any failure output.
    SCOPED_TRACE(c.marked);
    UserScript user;
    // Capturing by reference works because RunSinglePage returns only after both queued steps have
    // run.
    user.Then([&](CDialog& d) {
        c.type(d);
        Click(d, IDOK);
    });
    QStringList marked;
    user.Then([&](CDialog& d) {
        auto* list = d.Item<QTreeWidget>(IDC_SETTINGS_LIST);
        ASSERT_NE(list, nullptr);
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(1).startsWith(U("(更新) "))) marked << list->topLevelItem(r)->text(1);
        Click(d, IDCANCEL);
    });
    // Opens the one page and then the list; cancel on the list must take back everything the page
    // stored.
    pages::RunSinglePage(theApp.m_context, c.page);
    EXPECT_TRUE(marked.contains(U(c.marked))) << marked.join(QStringLiteral(" | ")).toStdString();
    // After that cancel no item of the store is marked, whichever page ran.
    for (int k = 0; k < kItemCount; ++k) EXPECT_FALSE(theApp.m_store.IsChanged(k)) << k;
}

// One test instance per row of kPageRunRows.
INSTANTIATE_TEST_SUITE_P(Each, PageWindowsRun, ::testing::ValuesIn(kPageRunRows));

// A refused entry is selected in its edit, ready to be typed over.
TEST_F(PageWindows, RefusedEntryIsSelected) {
    UserScript user;
    user.Then([](CDialog& d) {
        // An address with a non-ASCII character, which the page refuses, so OK leaves the window
        // open.
        Type(d, IDC_FORWARD1, "café@x.jp");
        Type(d, IDC_FORWARD1_AGAIN, "café@x.jp");
        Click(d, IDOK);
        EXPECT_TRUE(d.isVisible());
        // The whole refused text is selected, ready to be typed over.
        EXPECT_EQ(Edit(d, IDC_FORWARD1)->selectedText(), U("café@x.jp"));
        Click(d, IDCANCEL);
    });
    TestWindow<CDialogTransMailSetup, TransMailSetupLogic> page(theApp.m_context);
    EXPECT_EQ(page.DoModal(), IDCANCEL);
    // The refusal showed exactly one message.
    EXPECT_EQ(Shown().size(), 1u);
}

} // namespace
