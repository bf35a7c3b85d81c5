// The mail sending page, the forwarding page and the communication report page.
#include <QLineEdit>

#include "gui/pages/report_setup.h"
#include "gui/pages/smtp_setup.h"
#include "gui/pages/trans_mail_setup.h"
#include "tests/gui/pages_driver.h"

using namespace pagestest;

namespace {

// Positions in the settings table that Baseline seeds and Work reads back. They are not dialog
// control IDs; the tests write those as bare numbers such as 1040.
enum {
    kSender = 3, kForward1 = 4, kReportOn = 6, kReportAddress = 7, kServer = 20, kAuth = 21, kAccount = 22,
    kPassword = 23, kSenderName = 24, kForwardOn = 25, kHour = 27, kMinute = 28, kNotify = 29, kPort = 30,
    kMonday = 39, kForward2 = 46,
};
// A password the SMTP page treats as a preset. The page shows it masked, and on OK it replaces the
// server, port, auth flag and sender name with fixed values, as the next test checks.
const char kPreset[] = "k1987p05w22m2013";

class SmtpPage : public PagesTest {
protected:
    // Seeds a complete account, so each test differs only in what it types. Password and port are
    // parameters because they choose between the preset path and the port radio state.
    void Account(const char* password, const char* port) {
        Baseline(kAccount, "user01");
        Baseline(kPassword, password);
        Baseline(kServer, "mail.isp.example.net");
        Baseline(kSender, "fax@isp.example.net");
        Baseline(kPort, port);
        Baseline(kSenderName, "someone");
    }
};

// The preset password shows as eight mask characters in password echo mode, with a fixed host
// whatever server was seeded. The non-25 radio is selected even though port 25 was seeded. On OK
// the port becomes 587 with auth 1 and the sender name is overwritten, while the account and
// sender address keep their seeded values.
TEST_F(SmtpPage, PresetPasswordIsMaskedAndPutBackWithThePresetHost) {
    Account(kPreset, "25");
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(Text(d, 1040), U("********"));
        EXPECT_EQ(Edit(d, 1040)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Text(d, 1041), U("smtp.example.com"));
        EXPECT_TRUE(Checked(d, 1070));
        EXPECT_FALSE(Checked(d, 1071));
        EXPECT_EQ(Text(d, 1039), U("user01"));
        EXPECT_EQ(Text(d, 1042), U("fax@isp.example.net"));
        Click(d, IDOK);
    });
    CDialogSmtpSetup page(nullptr);
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(Work(kPassword), kPreset);
    EXPECT_EQ(Work(kServer), "smtp.example.com");
    EXPECT_EQ(Work(kPort), "587");
    EXPECT_EQ(Work(kAuth), "1");
    EXPECT_EQ(Work(kSenderName), "Ovra");
    EXPECT_EQ(Work(kAccount), "user01");
    EXPECT_EQ(Work(kSender), "fax@isp.example.net");
}

// Each OK writes the working values, so Account reseeds before each of the three runs. The same
// UserScript is reused with a fresh Then.
TEST_F(SmtpPage, UntouchedMaskKeepsThePresetPasswordWhateverElseChanged) {
    Account(kPreset, "587");
    UserScript user;
    user.Then([](CDialog& d) {
        // Choosing the 1071 radio stores port 25 and auth 0 even with the preset password.
        Click(d, 1071);
        EXPECT_FALSE(Checked(d, 1070));
        Click(d, 1071);  // a second click leaves it selected
        EXPECT_TRUE(Checked(d, 1071));
        Click(d, IDOK);
    });
    CDialogSmtpSetup port25(nullptr);
    EXPECT_EQ(port25.DoModal(), IDOK);
    EXPECT_EQ(Work(kPort), "25");
    EXPECT_EQ(Work(kAuth), "0");
    EXPECT_EQ(Work(kPassword), kPreset);

    Account(kPreset, "587");
    user.Then([](CDialog& d) {
        Type(d, 1041, "smtp.other.example.org");
        Click(d, IDOK);
    });
    CDialogSmtpSetup otherServer(nullptr);
    EXPECT_EQ(otherServer.DoModal(), IDOK);
    // Changing only the server still stores the preset, not the shown mask characters.
    EXPECT_EQ(Work(kPassword), kPreset);  // never the mask itself
    EXPECT_EQ(Work(kServer), "smtp.other.example.org");

    // A password typed over the mask is the user's.
    Account(kPreset, "587");
    user.Then([](CDialog& d) {
        Type(d, 1040, "newsecret");
        Type(d, 1041, "smtp.other.example.org");
        Click(d, IDOK);
    });
    CDialogSmtpSetup typed(nullptr);
    EXPECT_EQ(typed.DoModal(), IDOK);
    EXPECT_EQ(Work(kPassword), "newsecret");
}

// Only a seeded "25" selects radio 1071; any other value falls back to the 1070 radio. For
// example, "2525" shows 1070 checked and is stored back as "587" with auth "1", and an empty port
// does the same.
TEST_F(SmtpPage, OwnPasswordIsShownMaskedAndPortFollowsTheStoredValue) {
    struct Case { const char* port; bool port25; const char* stored; const char* auth; };
    const Case cases[] = {{"587", false, "587", "1"}, {"25", true, "25", "0"}, {"", false, "587", "1"}, {"2525", false, "587", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // SetUp is called by hand so each case starts from a fresh fixture; the framework ran it
        // only once, before the loop.
        SetUp();
        Account("secret=1", c.port);
        UserScript user;
        user.Then([&](CDialog& d) {
            // A non-preset password appears as its own characters and the seeded server is kept.
            // Nothing is swapped on OK.
            EXPECT_EQ(Text(d, 1040), U("secret=1"));
            EXPECT_EQ(Text(d, 1041), U("mail.isp.example.net"));
            EXPECT_EQ(Checked(d, 1071), c.port25);
            EXPECT_EQ(Checked(d, 1070), !c.port25);
            Click(d, IDOK);
        });
        CDialogSmtpSetup page(nullptr);
        EXPECT_EQ(page.DoModal(), IDOK);
        EXPECT_EQ(Work(kPassword), "secret=1");
        EXPECT_EQ(Work(kPort), c.stored);
        EXPECT_EQ(Work(kAuth), c.auth);
    }
}

// Each case fills one more field, and only the first empty field in account, password, server,
// sender order is reported. For example, the second case leaves password, server and sender empty,
// yet only the password prompt appears.
TEST_F(SmtpPage, EmptyFieldsAreReportedFirstToLast) {
    struct Case { const char* account; const char* password; const char* server; const char* sender; const char* message; };
    const Case cases[] = {
        {"", "", "s", "a@b", "メールアカウント名を入力してください。"},
        {"u", "", "", "", "パスワードを入力してください。"},
        {"u", "p", "", "", "送信メールサーバーを入力してください。"},
        {"u", "p", "s", "", "送信元メールアドレスを入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        Account("old", "587");
        UserScript user;
        user.Then([&](CDialog& d) {
            Type(d, 1039, c.account);
            Type(d, 1040, c.password);
            Type(d, 1041, c.server);
            Type(d, 1042, c.sender);
            Click(d, IDOK);
            // A failed check keeps the page open, so Cancel ends the modal run. The password and
            // sender name then prove that nothing was written.
            EXPECT_TRUE(d.isVisible());
            Click(d, IDCANCEL);
        });
        CDialogSmtpSetup page(nullptr);
        EXPECT_EQ(page.DoModal(), IDCANCEL);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], U(c.message));
        EXPECT_EQ(Work(kPassword), "old");
        EXPECT_EQ(Work(kSenderName), "someone");
    }
}

class ForwardPage : public PagesTest {};

TEST_F(ForwardPage, EachAddressMustMatchItsSecondEntryExactly) {
    struct Case {
        const char* f1; const char* f1Again; const char* f2; const char* f2Again; const char* n; const char* nAgain;
        const char* message;
    };
    const Case cases[] = {
        {"a@x.jp", "a@x.jp", "", "", "", "", nullptr},
        {"a@x.jp", "a@x.jp", "b@x.jp", "b@x.jp", "m@x.jp", "m@x.jp", nullptr},
        {"a@x.jp", "a@x.jp", "b@x.jp", "", "", "", "転送先メールアドレス(2)が一致しません。"},
        {"a@x.jp", "A@x.jp", "", "", "", "", "転送先メールアドレス(1)が一致しません。"},
        {"", "", "", "", "m@x.jp", "n@x.jp", "転送先メールアドレス(1)を入力してください。"},
        {"a@x.jp", "a@x.jp", "", "", "m@x.jp", "m@x.jp ", "通知先メールアドレスが一致しません。"},
        {"a@x.jp ", "a@x.jp", "", "", "", "", "転送先メールアドレス(1)が一致しません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.f1) + "|" + c.f2 + "|" + c.n);
        SetUp();
        Baseline(kForward1, "old1@x.jp");
        Baseline(kForward2, "old2@x.jp");
        Baseline(kNotify, "oldn@x.jp");
        // Forwarding starts off. A passing OK stores "1" and a refused one leaves "0".
        Baseline(kForwardOn, "0");
        UserScript user;
        user.Then([&](CDialog& d) {
            // Every repeat box opens with the same stored address as its first box, so an
            // untouched pair already matches.
            EXPECT_EQ(Text(d, 1041), U("old1@x.jp"));
            EXPECT_EQ(Text(d, 1042), U("old1@x.jp"));
            EXPECT_EQ(Text(d, 1043), U("old2@x.jp"));
            EXPECT_EQ(Text(d, 1046), U("old2@x.jp"));
            EXPECT_EQ(Text(d, 1044), U("oldn@x.jp"));
            EXPECT_EQ(Text(d, 1045), U("oldn@x.jp"));
            Type(d, 1041, c.f1);
            Type(d, 1042, c.f1Again);
            Type(d, 1043, c.f2);
            Type(d, 1046, c.f2Again);
            Type(d, 1044, c.n);
            Type(d, 1045, c.nAgain);
            Click(d, IDOK);
            // Only a refused entry leaves the page open, so Cancel is clicked just then to end the
            // modal run.
            if (c.message) Click(d, IDCANCEL);
        });
        CDialogTransMailSetup page(nullptr);
        const int result = page.DoModal();
        // A refusal shows exactly one message and keeps the baseline values.
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], U(c.message));
            EXPECT_EQ(Work(kForward1), "old1@x.jp");
            EXPECT_EQ(Work(kForwardOn), "0");
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(Shown().empty());
            EXPECT_EQ(Work(kForward1), c.f1);
            EXPECT_EQ(Work(kForward2), c.f2);
            EXPECT_EQ(Work(kNotify), c.n);
            EXPECT_EQ(Work(kForwardOn), "1");
        }
    }
}

class ReportPage : public PagesTest {
protected:
    // Seeds a 9:00 report with reporting off and a forwarding address the page's fill button can
    // copy.
    void Schedule() {
        Baseline(kReportAddress, "rep@x.jp");
        Baseline(kHour, "9");
        Baseline(kMinute, "0");
        Baseline(kForward1, "fwd@x.jp");
        Baseline(kReportOn, "0");
        // Seven consecutive entries from kMonday; i equal to 0 or 4 gives "1", so the first and
        // fifth days start checked.
        for (int i = 0; i < 7; ++i) Baseline(kMonday + i, i == 0 || i == 4 ? "1" : "0");
    }
};

// The page reads working values, so button 1040 copies the changed forward address into both
// address boxes, not the baseline one. Clicking 1075 clears the first day and clicking 1076 sets
// the second, so the stored days become 0,1,0,0,1,0,0. OK also turns reporting on.
TEST_F(ReportPage, OpensFromTheWorkingValuesAndStoresTheSchedule) {
    Schedule();
    Work(kForward1) = "changed@x.jp";  // stored on the forwarding page, not yet applied
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(Text(d, 1047), U("rep@x.jp"));
        EXPECT_EQ(Text(d, 1048), U("rep@x.jp"));
        EXPECT_EQ(Text(d, 1050), U("9"));
        EXPECT_EQ(Text(d, 1051), U("0"));
        const bool expected[7] = {true, false, false, false, true, false, false};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Checked(d, 1075 + i), expected[i]) << i;
        Click(d, 1040);
        EXPECT_EQ(Text(d, 1047), U("changed@x.jp"));
        EXPECT_EQ(Text(d, 1048), U("changed@x.jp"));
        Type(d, 1050, "7");
        Type(d, 1051, "5");
        Click(d, 1075);
        Click(d, 1076);
        Click(d, IDOK);
    });
    CDialogReportSetup page(nullptr);
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(Work(kReportAddress), "changed@x.jp");
    EXPECT_EQ(Work(kHour), "7");
    EXPECT_EQ(Work(kMinute), "5");
    EXPECT_EQ(Work(kReportOn), "1");
    const char* days[7] = {"0", "1", "0", "0", "1", "0", "0"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Work(kMonday + i), days[i]) << i;
}

TEST_F(ReportPage, AddressChecksComeBeforeAnyStore) {
    struct Case { const char* forward1; const char* again; const char* message; };
    const Case cases[] = {
        {"", nullptr, "メールアドレスを入力してください。"},       // auto fill from an empty forwarding address
        {"a@x.jp", "a@x.jP", "メールアドレスが一致しません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        Schedule();
        Work(kForward1) = J(c.forward1);
        UserScript user;
        user.Then([&](CDialog& d) {
            Click(d, 1040);
            // A null repeat leaves both boxes as copied, so only the emptiness check can fire.
            if (c.again) Type(d, 1048, c.again);
            // Hour 25 would be stored if the address checks passed, as the weekday test shows.
            Type(d, 1050, "25");  // the hour is not checked here
            Click(d, IDOK);
            Click(d, IDCANCEL);
        });
        CDialogReportSetup page(nullptr);
        EXPECT_EQ(page.DoModal(), IDCANCEL);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], U(c.message));
        EXPECT_EQ(Work(kReportAddress), "rep@x.jp");
        EXPECT_EQ(Work(kHour), "9");
    }
}

// Clicking 1075 and 1079 clears the two seeded days. OK then shows the weekday message and keeps
// the page open, yet still stores every day as "0", hour 25 and reporting on.
TEST_F(ReportPage, NoWeekdayStoresTheRestAndKeepsThePageOpen) {
    Schedule();
    UserScript user;
    user.Then([](CDialog& d) {
        Click(d, 1075);
        Click(d, 1079);
        Type(d, 1050, "25");
        Click(d, IDOK);
        EXPECT_TRUE(d.isVisible());
        // In navigation mode, button 1016 ends the run with IDOK and sets m_bBack.
        Click(d, 1016);
    });
    CDialogReportSetup page(nullptr);
    // m_bNavi is set before DoModal so the page opens in navigation mode.
    page.m_bNavi = true;
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_TRUE(page.m_bBack);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], U("通信レポートの曜日設定は少なくとも１つ設定してください。"));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Work(kMonday + i), "0") << i;
    EXPECT_EQ(Work(kHour), "25");
    EXPECT_EQ(Work(kReportOn), "1");
}

} // namespace

namespace {

// A character the device's code page lacks would reach the device as "?".
TEST_F(ForwardPage, CharacterOutsideTheDeviceCodePageIsRefused) {
    Baseline(kForward1, "old1@x.jp");
    UserScript user;
    user.Then([](CDialog& d) {
        // The accented character is refused. The page stays open with the first box's text
        // selected, and plain text typed afterwards passes.
        Type(d, 1041, "café@x.jp");
        Type(d, 1042, "café@x.jp");
        Click(d, IDOK);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(Edit(d, 1041)->hasSelectedText());
        Type(d, 1041, "cafe@x.jp");
        Type(d, 1042, "cafe@x.jp");
        Click(d, IDOK);
    });
    CDialogTransMailSetup page(nullptr);
    EXPECT_EQ(page.DoModal(), IDOK);
    ASSERT_EQ(Shown().size(), 1u);
    // startsWith is used because the message may carry more text after this fixed prefix.
    EXPECT_TRUE(Shown()[0].startsWith(U("Ｏｖｒａでは使用できない文字が入力されています。")));
    EXPECT_EQ(Work(kForward1), "cafe@x.jp");
}

} // namespace
