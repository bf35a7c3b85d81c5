// The mail sending page, the forwarding page and the communication report page.
#include <functional>
#include <tuple>

#include "desktop/pages/report_setup.h"
#include "desktop/pages/smtp_setup.h"
#include "desktop/pages/trans_mail_setup.h"
#include "desktop/pages/setup_flows.h"
#include "tests/support/drivers/desktop_driver.h"

using namespace desktoptest;

namespace {

// A password the page treats as preset. It is shown as eight asterisks, the server is replaced by
// a fixed host, and OK keeps the preset as long as the mask is not typed over.
const char kPreset[] = "k1987p05w22m2013";

class SmtpPage : public DesktopTest {
protected:
    // Seeds the six mail items as baseline; only the password and the port vary between tests.
    void Account(const char* password, const char* port) {
        Baseline(kItemSmtpAccount, "user01");
        Baseline(kItemSmtpPassword, password);
        Baseline(kItemSmtpServer, "mail.isp.example.net");
        Baseline(kItemSenderAddress, "fax@isp.example.net");
        Baseline(kItemSmtpPort, port);
        Baseline(kItemSenderName, "someone");
    }
};

// With the preset password the page opens on port 587 even though 25 is stored. OK stores port
// 587, authentication "1", the fixed host and a fixed sender name, and keeps account and sender
// address.
TEST_F(SmtpPage, PresetPasswordIsMaskedAndPutBackWithThePresetHost) {
    Account(kPreset, "25");
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(Text(d, IDC_SMTP_PASSWORD), U("********"));
        EXPECT_EQ(Text(d, IDC_SMTP_SERVER), U("smtp.example.com"));
        EXPECT_TRUE(Checked(d, IDC_PORT_587));
        EXPECT_FALSE(Checked(d, IDC_PORT_25));
        EXPECT_EQ(Text(d, IDC_SMTP_ACCOUNT), U("user01"));
        EXPECT_EQ(Text(d, IDC_SMTP_SENDER), U("fax@isp.example.net"));
        Click(d, IDOK);
    });
    SmtpSetupLogic page(ctx);
    EXPECT_EQ(Run(page), IDOK);
    EXPECT_EQ(Work(kItemSmtpPassword), kPreset);
    EXPECT_EQ(Work(kItemSmtpServer), "smtp.example.com");
    EXPECT_EQ(Work(kItemSmtpPort), "587");
    EXPECT_EQ(Work(kItemSmtpAuth), "1");
    EXPECT_EQ(Work(kItemSenderName), "Ovra");
    EXPECT_EQ(Work(kItemSmtpAccount), "user01");
    EXPECT_EQ(Work(kItemSenderAddress), "fax@isp.example.net");
}

// Account is called again before each later run, so every page starts from the preset baseline.
// Port 25 stores authentication "0", and a changed server alone still keeps the preset.
TEST_F(SmtpPage, UntouchedMaskKeepsThePresetPasswordWhateverElseChanged) {
    Account(kPreset, "587");
    UserScript user(windows);
    user.Then([](Win& d) {
        Click(d, IDC_PORT_25);
        EXPECT_FALSE(Checked(d, IDC_PORT_587));
        Click(d, IDC_PORT_25); // a second click leaves it selected
        EXPECT_TRUE(Checked(d, IDC_PORT_25));
        Click(d, IDOK);
    });
    SmtpSetupLogic port25(ctx);
    EXPECT_EQ(Run(port25), IDOK);
    EXPECT_EQ(Work(kItemSmtpPort), "25");
    EXPECT_EQ(Work(kItemSmtpAuth), "0");
    EXPECT_EQ(Work(kItemSmtpPassword), kPreset);

    Account(kPreset, "587");
    user.Then([](Win& d) {
        Type(d, IDC_SMTP_SERVER, "smtp.other.example.org");
        Click(d, IDOK);
    });
    SmtpSetupLogic otherServer(ctx);
    EXPECT_EQ(Run(otherServer), IDOK);
    EXPECT_EQ(Work(kItemSmtpPassword), kPreset); // never the mask itself
    EXPECT_EQ(Work(kItemSmtpServer), "smtp.other.example.org");

    // A password typed over the mask is the user's.
    Account(kPreset, "587");
    user.Then([](Win& d) {
        Type(d, IDC_SMTP_PASSWORD, "newsecret");
        Type(d, IDC_SMTP_SERVER, "smtp.other.example.org");
        Click(d, IDOK);
    });
    SmtpSetupLogic typed(ctx);
    EXPECT_EQ(Run(typed), IDOK);
    EXPECT_EQ(Work(kItemSmtpPassword), "newsecret");
}

// port25 is the radio expected checked on opening. stored and auth are the port and authentication
// expected after OK.
struct SmtpStoredRow {
    const char* port;
    bool port25;
    const char* stored;
    const char* auth;
};
// Only "25" opens on port 25. An empty or unlisted port opens on 587 and stores "587".
// Authentication is "1" with 587 and "0" with 25.
const SmtpStoredRow kSmtpStoredRows[] = {
    {"587", false, "587", "1"}, {"25", true, "25", "0"}, {"", false, "587", "1"}, {"2525", false, "587", "1"}};

class SmtpPageStored : public SmtpPage, public ::testing::WithParamInterface<SmtpStoredRow> {};

TEST_P(SmtpPageStored, OwnPasswordIsShownMaskedAndPortFollowsTheStoredValue) {
    const SmtpStoredRow& c = GetParam();
    SCOPED_TRACE(c.port);
    Account("secret=1", c.port);
    UserScript user(windows);
    user.Then([&](Win& d) {
        // The password edit holds the user's own stored password rather than the asterisk mask
        // used for the preset.
        EXPECT_EQ(Text(d, IDC_SMTP_PASSWORD), U("secret=1"));
        EXPECT_EQ(Text(d, IDC_SMTP_SERVER), U("mail.isp.example.net"));
        EXPECT_EQ(Checked(d, IDC_PORT_25), c.port25);
        EXPECT_EQ(Checked(d, IDC_PORT_587), !c.port25);
        Click(d, IDOK);
    });
    SmtpSetupLogic page(ctx);
    EXPECT_EQ(Run(page), IDOK);
    EXPECT_EQ(Work(kItemSmtpPassword), "secret=1");
    EXPECT_EQ(Work(kItemSmtpPort), c.stored);
    EXPECT_EQ(Work(kItemSmtpAuth), c.auth);
}

INSTANTIATE_TEST_SUITE_P(Each, SmtpPageStored, ::testing::ValuesIn(kSmtpStoredRows));

struct SmtpEmptyRow {
    const char* account;
    const char* password;
    const char* server;
    const char* sender;
    const char* message;
};
// The four edits are checked from account to sender and only the first empty one is reported. The
// password row leaves server and sender empty too, but reports only the password.
const SmtpEmptyRow kSmtpEmptyRows[] = {
    {"", "", "s", "a@b", "メールアカウント名を入力してください。"},
    {"u", "", "", "", "パスワードを入力してください。"},
    {"u", "p", "", "", "送信メールサーバーを入力してください。"},
    {"u", "p", "s", "", "送信元メールアドレスを入力してください。"},
};

class SmtpPageEmpty : public SmtpPage, public ::testing::WithParamInterface<SmtpEmptyRow> {};

TEST_P(SmtpPageEmpty, EmptyFieldsAreReportedFirstToLast) {
    const SmtpEmptyRow& c = GetParam();
    SCOPED_TRACE(c.message);
    Account("old", "587");
    UserScript user(windows);
    user.Then([&](Win& d) {
        Type(d, IDC_SMTP_ACCOUNT, c.account);
        Type(d, IDC_SMTP_PASSWORD, c.password);
        Type(d, IDC_SMTP_SERVER, c.server);
        Type(d, IDC_SMTP_SENDER, c.sender);
        Click(d, IDOK);
        EXPECT_TRUE(d.IsOpen());
        Click(d, IDCANCEL);
    });
    SmtpSetupLogic page(ctx);
    EXPECT_EQ(Run(page), IDCANCEL);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], U(c.message));
    // A refused OK stores nothing, not even the sender name that an accepted OK replaces.
    EXPECT_EQ(Work(kItemSmtpPassword), "old");
    EXPECT_EQ(Work(kItemSenderName), "someone");
}

INSTANTIATE_TEST_SUITE_P(Each, SmtpPageEmpty, ::testing::ValuesIn(kSmtpEmptyRows));

class ForwardPage : public DesktopTest {};

struct ForwardRow {
    const char* f1;
    const char* f1Again;
    const char* f2;
    const char* f2Again;
    const char* n;
    const char* nAgain;
    const char* message;
};
// Each address must equal its second entry byte for byte, so a case difference or a trailing space
// is refused. The first forwarding address is required and is checked before a notify mismatch.
// The second forwarding address and the notify address may stay empty when both entries agree.
const ForwardRow kForwardRows[] = {
    {"a@x.jp", "a@x.jp", "", "", "", "", nullptr},
    {"a@x.jp", "a@x.jp", "b@x.jp", "b@x.jp", "m@x.jp", "m@x.jp", nullptr},
    {"a@x.jp", "a@x.jp", "b@x.jp", "", "", "", "転送先メールアドレス(2)が一致しません。"},
    {"a@x.jp", "A@x.jp", "", "", "", "", "転送先メールアドレス(1)が一致しません。"},
    {"", "", "", "", "m@x.jp", "n@x.jp", "転送先メールアドレス(1)を入力してください。"},
    {"a@x.jp", "a@x.jp", "", "", "m@x.jp", "m@x.jp ", "通知先メールアドレスが一致しません。"},
    {"a@x.jp ", "a@x.jp", "", "", "", "", "転送先メールアドレス(1)が一致しません。"},
};

class ForwardPageRows : public ForwardPage, public ::testing::WithParamInterface<ForwardRow> {};

TEST_P(ForwardPageRows, EachAddressMustMatchItsSecondEntryExactly) {
    const ForwardRow& c = GetParam();
    SCOPED_TRACE(std::string(c.f1) + "|" + c.f2 + "|" + c.n);
    Baseline(kItemForwardAddress1, "old1@x.jp");
    Baseline(kItemForwardAddress2, "old2@x.jp");
    Baseline(kItemNotifyAddress, "oldn@x.jp");
    Baseline(kItemForwardOn, "0");
    UserScript user(windows);
    user.Then([&](Win& d) {
        // Both each address edit and its confirmation edit open with the stored value.
        EXPECT_EQ(Text(d, IDC_FORWARD1), U("old1@x.jp"));
        EXPECT_EQ(Text(d, IDC_FORWARD1_AGAIN), U("old1@x.jp"));
        EXPECT_EQ(Text(d, IDC_FORWARD2), U("old2@x.jp"));
        EXPECT_EQ(Text(d, IDC_FORWARD2_AGAIN), U("old2@x.jp"));
        EXPECT_EQ(Text(d, IDC_NOTIFY), U("oldn@x.jp"));
        EXPECT_EQ(Text(d, IDC_NOTIFY_AGAIN), U("oldn@x.jp"));
        Type(d, IDC_FORWARD1, c.f1);
        Type(d, IDC_FORWARD1_AGAIN, c.f1Again);
        Type(d, IDC_FORWARD2, c.f2);
        Type(d, IDC_FORWARD2_AGAIN, c.f2Again);
        Type(d, IDC_NOTIFY, c.n);
        Type(d, IDC_NOTIFY_AGAIN, c.nAgain);
        Click(d, IDOK);
        // Only a refused OK leaves the page open, so Cancel is pressed just then.
        if (c.message) Click(d, IDCANCEL);
    });
    TransMailSetupLogic page(ctx);
    const int result = Run(page);
    if (c.message) {
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], U(c.message));
        EXPECT_EQ(Work(kItemForwardAddress1), "old1@x.jp");
        EXPECT_EQ(Work(kItemForwardOn), "0");
    } else {
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(Work(kItemForwardAddress1), c.f1);
        EXPECT_EQ(Work(kItemForwardAddress2), c.f2);
        EXPECT_EQ(Work(kItemNotifyAddress), c.n);
        // An accepted OK switches forwarding on; a refused one leaves it at the baseline "0".
        EXPECT_EQ(Work(kItemForwardOn), "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ForwardPageRows, ::testing::ValuesIn(kForwardRows));

class ReportPage : public DesktopTest {
protected:
    void Schedule() {
        Baseline(kItemReportAddress, "rep@x.jp");
        Baseline(kItemReportHour, "9");
        Baseline(kItemReportMinute, "0");
        Baseline(kItemForwardAddress1, "fwd@x.jp");
        Baseline(kItemReportOn, "0");
        // Monday and Friday (offsets 0 and 4) are selected and the report starts switched off.
        for (int i = 0; i < 7; ++i) Baseline(kItemReportMonday + i, i == 0 || i == 4 ? "1" : "0");
    }
};

TEST_F(ReportPage, OpensFromTheWorkingValuesAndStoresTheSchedule) {
    Schedule();
    Work(kItemForwardAddress1) = "changed@x.jp"; // stored on the forwarding page, not yet applied
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(Text(d, IDC_REPORT_ADDRESS), U("rep@x.jp"));
        EXPECT_EQ(Text(d, IDC_REPORT_ADDRESS_AGAIN), U("rep@x.jp"));
        EXPECT_EQ(Text(d, IDC_REPORT_HOUR), U("9"));
        EXPECT_EQ(Text(d, IDC_REPORT_MINUTE), U("0"));
        const bool expected[7] = {true, false, false, false, true, false, false};
        // The weekday check boxes are addressed as IDC_MONDAY plus an offset, Monday first.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Checked(d, IDC_MONDAY + i), expected[i]) << i;
        // Auto fill copies the working first forwarding address into both report address edits,
        // not the baseline one.
        Click(d, IDC_AUTO_FILL);
        EXPECT_EQ(Text(d, IDC_REPORT_ADDRESS), U("changed@x.jp"));
        EXPECT_EQ(Text(d, IDC_REPORT_ADDRESS_AGAIN), U("changed@x.jp"));
        Type(d, IDC_REPORT_HOUR, "7");
        Type(d, IDC_REPORT_MINUTE, "5");
        Click(d, IDC_MONDAY);
        // Clicking toggles: Monday turns off and Tuesday turns on, giving the stored days below.
        Click(d, IDC_MONDAY + 1);
        Click(d, IDOK);
    });
    ReportSetupLogic page(ctx);
    EXPECT_EQ(Run(page), IDOK);
    EXPECT_EQ(Work(kItemReportAddress), "changed@x.jp");
    EXPECT_EQ(Work(kItemReportHour), "7");
    EXPECT_EQ(Work(kItemReportMinute), "5");
    EXPECT_EQ(Work(kItemReportOn), "1");
    const char* days[7] = {"0", "1", "0", "0", "1", "0", "0"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Work(kItemReportMonday + i), days[i]) << i;
}

struct ReportAddressRow {
    const char* forward1;
    const char* again;
    // nullptr leaves the confirmation edit with what auto fill put there.
    const char* message;
};
// Auto fill from an empty forwarding address leaves both edits empty and trips the required check.
// A confirmation differing only in case trips the mismatch check.
const ReportAddressRow kReportAddressRows[] = {
    {"", nullptr, "メールアドレスを入力してください。"}, // auto fill from an empty forwarding address
    {"a@x.jp", "a@x.jP", "メールアドレスが一致しません。"},
};

class ReportPageRows : public ReportPage, public ::testing::WithParamInterface<ReportAddressRow> {};

TEST_P(ReportPageRows, AddressChecksComeBeforeAnyStore) {
    const ReportAddressRow& c = GetParam();
    SCOPED_TRACE(c.message);
    Schedule();
    Work(kItemForwardAddress1) = J(c.forward1);
    UserScript user(windows);
    user.Then([&](Win& d) {
        Click(d, IDC_AUTO_FILL);
        if (c.again) Type(d, IDC_REPORT_ADDRESS_AGAIN, c.again);
        Type(d, IDC_REPORT_HOUR, "25"); // the hour is not checked here
        Click(d, IDOK);
        Click(d, IDCANCEL);
    });
    ReportSetupLogic page(ctx);
    EXPECT_EQ(Run(page), IDCANCEL);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], U(c.message));
    // The address and the invalid hour both keep their baseline, so the address checks run before
    // anything is stored.
    EXPECT_EQ(Work(kItemReportAddress), "rep@x.jp");
    EXPECT_EQ(Work(kItemReportHour), "9");
}

INSTANTIATE_TEST_SUITE_P(Each, ReportPageRows, ::testing::ValuesIn(kReportAddressRows));

// With no weekday, OK stores the schedule, the hour 25 and the report switch, then shows the
// weekday message and stays open. Back then returns IDOK with m_bBack set.
TEST_F(ReportPage, NoWeekdayStoresTheRestAndKeepsThePageOpen) {
    Schedule();
    UserScript user(windows);
    user.Then([](Win& d) {
        Click(d, IDC_MONDAY);
        Click(d, IDC_MONDAY + 4);
        Type(d, IDC_REPORT_HOUR, "25");
        Click(d, IDOK);
        EXPECT_TRUE(d.IsOpen());
        Click(d, IDC_BACK);
    });
    ReportSetupLogic page(ctx);
    page.m_bNavi = true;
    EXPECT_EQ(Run(page), IDOK);
    EXPECT_TRUE(page.m_bBack);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], U("通信レポートの曜日設定は少なくとも１つ設定してください。"));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Work(kItemReportMonday + i), "0") << i;
    EXPECT_EQ(Work(kItemReportHour), "25");
    EXPECT_EQ(Work(kItemReportOn), "1");
}

} // namespace

namespace {

// A character the device's code page lacks would reach the device as "?".
TEST_F(ForwardPage, CharacterOutsideTheDeviceCodePageIsRefused) {
    Baseline(kItemForwardAddress1, "old1@x.jp");
    UserScript user(windows);
    user.Then([](Win& d) {
        Type(d, IDC_FORWARD1, "café@x.jp");
        Type(d, IDC_FORWARD1_AGAIN, "café@x.jp");
        Click(d, IDOK);
        EXPECT_TRUE(d.IsOpen());
        // After the refusal, focus returns to the offending edit with its text selected.
        EXPECT_EQ(d.view.focused, IDC_FORWARD1);
        EXPECT_TRUE(d.view.selected);
        Type(d, IDC_FORWARD1, "cafe@x.jp");
        Type(d, IDC_FORWARD1_AGAIN, "cafe@x.jp");
        Click(d, IDOK);
    });
    TransMailSetupLogic page(ctx);
    EXPECT_EQ(Run(page), IDOK);
    ASSERT_EQ(Shown().size(), 1u);
    // rfind at position 0 tests only that the message starts with the fixed text; more may follow
    // it.
    EXPECT_EQ(Shown()[0].rfind("Ｏｖｒａでは使用できない文字が入力されています。", 0), 0u);
    // The second OK with plain characters is accepted and stores the corrected address.
    EXPECT_EQ(Work(kItemForwardAddress1), "cafe@x.jp");
}

} // namespace

namespace {

// Every page asks the one rule of storable texts: the wave dash that input
// methods type is taken (and stored as CP932's 0x8160, as ovractl and the
// serial number window store it); a character CP932 lacks is refused with
// the page's message, whichever page it is typed on.
// A page, the edit a text is typed into and the item it is stored in.
struct StorablePageRow {
    // Dialog id handed to MakeSetupPage.
    int page;
    // Edit that receives the text under test.
    int edit;
    // Working item the text lands in when accepted.
    int item;
    std::function<void(Win&)> rest; // the page's other entries
};
// The other entries make each page pass everything but the tested text: the SMTP page gets its
// other three edits, the report page a weekday and the FAX-ID page the free radio.
const StorablePageRow kStorablePageRows[] = {
    {IDD_SMTP_SETUP, IDC_SMTP_ACCOUNT, kItemSmtpAccount,
     [](Win& d) {
         Type(d, IDC_SMTP_PASSWORD, "pw");
         Type(d, IDC_SMTP_SERVER, "smtp.x.jp");
         Type(d, IDC_SMTP_SENDER, "me@x.jp");
     }},
    {IDD_TRANS_MAIL_SETUP, IDC_FORWARD1, kItemForwardAddress1, [](Win& d) {}},
    {IDD_REPORT_SETUP, IDC_REPORT_ADDRESS, kItemReportAddress, [](Win& d) { Click(d, IDC_MONDAY); }},
    {IDD_LINE_SETUP1, IDC_FAX_FREE, kItemFaxId, [](Win& d) { Click(d, IDC_FAX_KIND_FREE); }},
};

// Combine pairs each of the four pages with each of the two texts, giving eight cases.
class StorableTexts : public DesktopTest,
                      public ::testing::WithParamInterface<std::tuple<StorablePageRow, const char*>> {};

TEST_P(StorableTexts, EveryPageTakesTheWaveDashAndRefusesTheEuro) {
    const StorablePageRow& c = std::get<0>(GetParam());
    const char* typed = std::get<1>(GetParam());
    SCOPED_TRACE(std::to_string(c.page) + " " + typed);
    // Only the wave-dash text is meant to be storable; the other text must be refused.
    const bool wave = std::string(typed) == "a〜b";
    UserScript user(windows);
    user.Then([&](Win& d) {
        c.rest(d);
        Type(d, c.edit, typed);
        // Confirmation edits get the same text so that a mismatch check cannot fire before the
        // character check.
        if (c.edit == IDC_FORWARD1) Type(d, IDC_FORWARD1_AGAIN, typed);
        if (c.edit == IDC_REPORT_ADDRESS) Type(d, IDC_REPORT_ADDRESS_AGAIN, typed);
        Click(d, IDOK);
        // Cancel is pressed only when OK left the page open, so accepted cases return IDOK.
        if (d.IsOpen()) Click(d, IDCANCEL);
    });
    // The page is built from its dialog id, so one test body covers every page.
    auto page = pages::MakeSetupPage(ctx, c.page);
    const int result = Run(*page);
    if (c.page == IDD_LINE_SETUP1 && wave) {
        // Storable, but the FAX-ID takes digits, "+", "-" and blanks only.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(Shown(), std::vector<std::string>{"FAX-ID 自由入力欄に使用できる文字は半角数字,+,-,半角スペースです。"});
        return;
    }
    EXPECT_EQ(result, wave ? IDOK : IDCANCEL);
    if (wave) {
        // The literal is split after \x60 so that "b" is not read as another hex digit. The
        // expected value is three parts: "a", the two-byte character, then "b".
        EXPECT_EQ(Work(c.item), "a\x81\x60" "b");
        EXPECT_TRUE(Shown().empty());
    } else {
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].rfind("Ｏｖｒａでは使用できない文字が入力されています。", 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(EachPage, StorableTexts,
                         ::testing::Combine(::testing::ValuesIn(kStorablePageRows), ::testing::Values("a〜b", "a€b")));

} // namespace
