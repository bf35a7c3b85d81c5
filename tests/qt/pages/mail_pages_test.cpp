// The mail sending page, the forwarding page and the communication report page.
#include <QLineEdit>

#include "qt/pages/report_setup.h"
#include "qt/pages/smtp_setup.h"
#include "qt/pages/trans_mail_setup.h"
#include "tests/support/qt/pages_driver.h"

using namespace pagestest;

namespace {

// Stored as the SMTP password, this value puts the page in its preset mode; the tests only compare
// against it and never show it.
const char kPreset[] = "k1987p05w22m2013";

class SmtpPage : public PagesTest {
protected:
    // Seeds the values the page opens from for one account. Only the password and port vary, so a
    // test can choose the preset or its own password and any stored port string, including empty
    // or unlisted ones.
    void Account(const char* password, const char* port) {
        Baseline(kItemSmtpAccount, "user01");
        Baseline(kItemSmtpPassword, password);
        Baseline(kItemSmtpServer, "mail.isp.example.net");
        Baseline(kItemSenderAddress, "fax@isp.example.net");
        Baseline(kItemSmtpPort, port);
        Baseline(kItemSenderName, "someone");
    }
};

TEST_F(SmtpPage, PresetPasswordIsMaskedAndPutBackWithThePresetHost) {
    // Port 25 is stored, yet the page is expected to show 587 checked and the preset host, because
    // with the preset password the shown host and port are the preset's, not the stored ones.
    Account(kPreset, "25");
    UserScript user;
    user.Then([](CDialog& d) {
        // The field shows eight asterisks in password echo mode, so the preset text itself never
        // reaches the screen.
        EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_PASSWORD), U("********"));
        EXPECT_EQ(Edit(d, CDialogSmtpSetup::IDC_PASSWORD)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_SERVER), U("smtp.example.com"));
        EXPECT_TRUE(Checked(d, CDialogSmtpSetup::IDC_PORT_587));
        EXPECT_FALSE(Checked(d, CDialogSmtpSetup::IDC_PORT_25));
        EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_ACCOUNT), U("user01"));
        EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_SENDER), U("fax@isp.example.net"));
        Click(d, IDOK);
    });
    CDialogSmtpSetup page(nullptr);
    EXPECT_EQ(page.DoModal(), IDOK);
    // OK with the mask untouched puts the preset back instead of the asterisks. It also writes the
    // preset host, port 587, authentication "1" and sender name "Ovra", although the name was
    // never shown. Account and sender address keep what was stored.
    EXPECT_EQ(Work(kItemSmtpPassword), kPreset);
    EXPECT_EQ(Work(kItemSmtpServer), "smtp.example.com");
    EXPECT_EQ(Work(kItemSmtpPort), "587");
    EXPECT_EQ(Work(kItemSmtpAuth), "1");
    EXPECT_EQ(Work(kItemSenderName), "Ovra");
    EXPECT_EQ(Work(kItemSmtpAccount), "user01");
    EXPECT_EQ(Work(kItemSenderAddress), "fax@isp.example.net");
}

TEST_F(SmtpPage, UntouchedMaskKeepsThePresetPasswordWhateverElseChanged) {
    Account(kPreset, "587");
    UserScript user;
    user.Then([](CDialog& d) {
        // Choosing 25 clears 587, so the two port buttons behave as one exclusive choice.
        Click(d, CDialogSmtpSetup::IDC_PORT_25);
        EXPECT_FALSE(Checked(d, CDialogSmtpSetup::IDC_PORT_587));
        Click(d, CDialogSmtpSetup::IDC_PORT_25); // a second click leaves it selected
        EXPECT_TRUE(Checked(d, CDialogSmtpSetup::IDC_PORT_25));
        Click(d, IDOK);
    });
    CDialogSmtpSetup port25(nullptr);
    EXPECT_EQ(port25.DoModal(), IDOK);
    // Port 25 stores authentication "0", while 587 stores "1", as the table in the next test also
    // shows.
    EXPECT_EQ(Work(kItemSmtpPort), "25");
    EXPECT_EQ(Work(kItemSmtpAuth), "0");
    EXPECT_EQ(Work(kItemSmtpPassword), kPreset);

    // Each round reseeds the baseline and gives the same user script its next step before a new
    // page is run.
    Account(kPreset, "587");
    user.Then([](CDialog& d) {
        // Only the server is changed and the mask is left as is. OK must therefore still store the
        // preset password, while the typed server is kept rather than replaced by the preset host.
        Type(d, CDialogSmtpSetup::IDC_SERVER, "smtp.other.example.org");
        Click(d, IDOK);
    });
    CDialogSmtpSetup otherServer(nullptr);
    EXPECT_EQ(otherServer.DoModal(), IDOK);
    EXPECT_EQ(Work(kItemSmtpPassword), kPreset); // never the mask itself
    EXPECT_EQ(Work(kItemSmtpServer), "smtp.other.example.org");

    // A password typed over the mask is the user's.
    Account(kPreset, "587");
    user.Then([](CDialog& d) {
        Type(d, 1040, "newsecret");
        Type(d, 1041, "smtp.other.example.org");
        Click(d, IDOK);
    });
    CDialogSmtpSetup typed(nullptr);
    EXPECT_EQ(typed.DoModal(), IDOK);
    EXPECT_EQ(Work(kItemSmtpPassword), "newsecret");
}

TEST_F(SmtpPage, OwnPasswordIsShownMaskedAndPortFollowsTheStoredValue) {
    struct Case {
        const char* port;
        bool port25;
        const char* stored;
        const char* auth;
    };
    // Each row holds the stored port, whether 25 should be checked, the port stored on OK, and the
    // authentication flag. Only "25" selects port 25. Empty and "2525" both fall to 587, so OK
    // rewrites them as "587" with authentication "1".
    const Case cases[] = {
        {"587", false, "587", "1"}, {"25", true, "25", "0"}, {"", false, "587", "1"}, {"2525", false, "587", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // SetUp is called again for each row, so every case starts from fresh fixture state inside
        // one test.
        SetUp();
        Account("secret=1", c.port);
        UserScript user;
        user.Then([&](CDialog& d) {
            // An own password sits in the field as itself rather than the eight-asterisk mask, and
            // the stored server is shown unchanged.
            EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_PASSWORD), U("secret=1"));
            EXPECT_EQ(Text(d, CDialogSmtpSetup::IDC_SERVER), U("mail.isp.example.net"));
            EXPECT_EQ(Checked(d, CDialogSmtpSetup::IDC_PORT_25), c.port25);
            EXPECT_EQ(Checked(d, CDialogSmtpSetup::IDC_PORT_587), !c.port25);
            Click(d, IDOK);
        });
        CDialogSmtpSetup page(nullptr);
        EXPECT_EQ(page.DoModal(), IDOK);
        EXPECT_EQ(Work(kItemSmtpPassword), "secret=1");
        EXPECT_EQ(Work(kItemSmtpPort), c.stored);
        EXPECT_EQ(Work(kItemSmtpAuth), c.auth);
    }
}

TEST_F(SmtpPage, EmptyFieldsAreReportedFirstToLast) {
    struct Case {
        const char* account;
        const char* password;
        const char* server;
        const char* sender;
        const char* message;
    };
    // Fields are checked in the order account, password, server, sender address, and only the
    // first empty one is reported. Row two, for example, leaves password, server and sender empty,
    // but only the password message appears.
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
            Type(d, CDialogSmtpSetup::IDC_ACCOUNT, c.account);
            Type(d, CDialogSmtpSetup::IDC_PASSWORD, c.password);
            Type(d, CDialogSmtpSetup::IDC_SERVER, c.server);
            Type(d, CDialogSmtpSetup::IDC_SENDER, c.sender);
            // OK with an empty field shows one message and keeps the page open, so the script has
            // to cancel it.
            Click(d, IDOK);
            EXPECT_TRUE(d.isVisible());
            Click(d, IDCANCEL);
        });
        CDialogSmtpSetup page(nullptr);
        EXPECT_EQ(page.DoModal(), IDCANCEL);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], U(c.message));
        // Cancelling after a refused OK stores nothing: the password and the never-shown sender
        // name keep their baseline values.
        EXPECT_EQ(Work(kItemSmtpPassword), "old");
        EXPECT_EQ(Work(kItemSenderName), "someone");
    }
}

class ForwardPage : public PagesTest {};

TEST_F(ForwardPage, EachAddressMustMatchItsSecondEntryExactly) {
    struct Case {
        const char* f1;
        const char* f1Again;
        const char* f2;
        const char* f2Again;
        const char* n;
        const char* nAgain;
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
        Baseline(kItemForwardAddress1, "old1@x.jp");
        Baseline(kItemForwardAddress2, "old2@x.jp");
        Baseline(kItemNotifyAddress, "oldn@x.jp");
        Baseline(kItemForwardOn, "0");
        UserScript user;
        user.Then([&](CDialog& d) {
            // The page opens with each repeat field already filled from its address, so untouched
            // pairs match.
            EXPECT_EQ(Text(d, CDialogTransMailSetup::IDC_FORWARD1), U("old1@x.jp"));
            EXPECT_EQ(Text(d, CDialogTransMailSetup::IDC_FORWARD1_AGAIN), U("old1@x.jp"));
            EXPECT_EQ(Text(d, CDialogTransMailSetup::IDC_FORWARD2), U("old2@x.jp"));
            EXPECT_EQ(Text(d, CDialogTransMailSetup::IDC_FORWARD2_AGAIN), U("old2@x.jp"));
            EXPECT_EQ(Text(d, CDialogTransMailSetup::IDC_NOTIFY), U("oldn@x.jp"));
            EXPECT_EQ(Text(d, CDialogTransMailSetup::IDC_NOTIFY_AGAIN), U("oldn@x.jp"));
            Type(d, CDialogTransMailSetup::IDC_FORWARD1, c.f1);
            Type(d, CDialogTransMailSetup::IDC_FORWARD1_AGAIN, c.f1Again);
            Type(d, CDialogTransMailSetup::IDC_FORWARD2, c.f2);
            Type(d, CDialogTransMailSetup::IDC_FORWARD2_AGAIN, c.f2Again);
            Type(d, CDialogTransMailSetup::IDC_NOTIFY, c.n);
            Type(d, CDialogTransMailSetup::IDC_NOTIFY_AGAIN, c.nAgain);
            Click(d, IDOK);
            // On a refusal the page stays open, and Cancel closes it so that DoModal returns.
            if (c.message) Click(d, IDCANCEL);
        });
        CDialogTransMailSetup page(nullptr);
        const int result = page.DoModal();
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], U(c.message));
            // A refused OK stores nothing, not even the forwarding flag.
            EXPECT_EQ(Work(kItemForwardAddress1), "old1@x.jp");
            EXPECT_EQ(Work(kItemForwardOn), "0");
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(Shown().empty());
            EXPECT_EQ(Work(kItemForwardAddress1), c.f1);
            EXPECT_EQ(Work(kItemForwardAddress2), c.f2);
            EXPECT_EQ(Work(kItemNotifyAddress), c.n);
            // A successful OK turns forwarding on ("1") whatever the baseline held.
            EXPECT_EQ(Work(kItemForwardOn), "1");
        }
    }
}

class ReportPage : public PagesTest {
protected:
    void Schedule() {
        Baseline(kItemReportAddress, "rep@x.jp");
        Baseline(kItemReportHour, "9");
        Baseline(kItemReportMinute, "0");
        Baseline(kItemForwardAddress1, "fwd@x.jp");
        Baseline(kItemReportOn, "0");
        // The weekdays are seven consecutive items starting at kItemReportMonday. Offsets 0 and 4
        // are set to "1" and the rest to "0".
        for (int i = 0; i < 7; ++i) Baseline(kItemReportMonday + i, i == 0 || i == 4 ? "1" : "0");
    }
};

TEST_F(ReportPage, OpensFromTheWorkingValuesAndStoresTheSchedule) {
    Schedule();
    Work(kItemForwardAddress1) = "changed@x.jp"; // stored on the forwarding page, not yet applied
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(Text(d, CDialogReportSetup::IDC_ADDRESS), U("rep@x.jp"));
        EXPECT_EQ(Text(d, CDialogReportSetup::IDC_ADDRESS_AGAIN), U("rep@x.jp"));
        EXPECT_EQ(Text(d, CDialogReportSetup::IDC_HOUR), U("9"));
        EXPECT_EQ(Text(d, CDialogReportSetup::IDC_MINUTE), U("0"));
        const bool expected[7] = {true, false, false, false, true, false, false};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Checked(d, CDialogReportSetup::IDC_MONDAY + i), expected[i]) << i;
        // The copy button reads the forwarding address from the working values rather than the
        // baseline, and fills both address fields.
        Click(d, CDialogReportSetup::IDC_COPY_FORWARD);
        EXPECT_EQ(Text(d, CDialogReportSetup::IDC_ADDRESS), U("changed@x.jp"));
        EXPECT_EQ(Text(d, CDialogReportSetup::IDC_ADDRESS_AGAIN), U("changed@x.jp"));
        Type(d, CDialogReportSetup::IDC_HOUR, "7");
        Type(d, CDialogReportSetup::IDC_MINUTE, "5");
        // Each click toggles its day: offset 0 goes from set to clear and offset 1 from clear to
        // set. Together with offset 4 this gives the 0,1,0,0,1,0,0 stored below.
        Click(d, CDialogReportSetup::IDC_MONDAY);
        Click(d, CDialogReportSetup::IDC_MONDAY + 1);
        Click(d, IDOK);
    });
    CDialogReportSetup page(nullptr);
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(Work(kItemReportAddress), "changed@x.jp");
    EXPECT_EQ(Work(kItemReportHour), "7");
    EXPECT_EQ(Work(kItemReportMinute), "5");
    EXPECT_EQ(Work(kItemReportOn), "1");
    const char* days[7] = {"0", "1", "0", "0", "1", "0", "0"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Work(kItemReportMonday + i), days[i]) << i;
}

TEST_F(ReportPage, AddressChecksComeBeforeAnyStore) {
    struct Case {
        const char* forward1;
        const char* again;
        const char* message;
    };
    // A null repeat leaves both fields as the copy filled them. The first row copies an empty
    // forwarding address, and the second differs from its repeat only in case.
    const Case cases[] = {
        {"", nullptr, "メールアドレスを入力してください。"}, // auto fill from an empty forwarding address
        {"a@x.jp", "a@x.jP", "メールアドレスが一致しません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        Schedule();
        Work(kItemForwardAddress1) = J(c.forward1);
        UserScript user;
        user.Then([&](CDialog& d) {
            Click(d, CDialogReportSetup::IDC_COPY_FORWARD);
            if (c.again) Type(d, CDialogReportSetup::IDC_ADDRESS_AGAIN, c.again);
            Type(d, CDialogReportSetup::IDC_HOUR, "25"); // the hour is not checked here
            Click(d, IDOK);
            Click(d, IDCANCEL);
        });
        CDialogReportSetup page(nullptr);
        EXPECT_EQ(page.DoModal(), IDCANCEL);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], U(c.message));
        // When an address check fails, neither the address nor the typed hour 25 is stored.
        EXPECT_EQ(Work(kItemReportAddress), "rep@x.jp");
        EXPECT_EQ(Work(kItemReportHour), "9");
    }
}

TEST_F(ReportPage, NoWeekdayStoresTheRestAndKeepsThePageOpen) {
    Schedule();
    UserScript user;
    user.Then([](CDialog& d) {
        // Clearing offsets 0 and 4 leaves no weekday set.
        Click(d, CDialogReportSetup::IDC_MONDAY);
        Click(d, CDialogReportSetup::IDC_MONDAY + 4);
        Type(d, CDialogReportSetup::IDC_HOUR, "25");
        Click(d, IDOK);
        EXPECT_TRUE(d.isVisible());
        Click(d, IDC_BACK);
    });
    CDialogReportSetup page(nullptr);
    // The test sets m_bNavi before opening the page. With it set, IDC_BACK closes the page with
    // IDOK and sets m_bBack.
    page.m_bNavi = true;
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_TRUE(page.m_bBack);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], U("通信レポートの曜日設定は少なくとも１つ設定してください。"));
    // Unlike an address error, a missing weekday still stores the cleared days, hour 25 and the
    // report flag, while the message shows and the page stays open.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Work(kItemReportMonday + i), "0") << i;
    EXPECT_EQ(Work(kItemReportHour), "25");
    EXPECT_EQ(Work(kItemReportOn), "1");
}

} // namespace

namespace {

// A character the device's code page lacks would reach the device as "?".
TEST_F(ForwardPage, CharacterOutsideTheDeviceCodePageIsRefused) {
    // The first OK with "é" shows one message, selects the field's text and keeps the page open.
    // The ASCII address typed next is then stored.
    Baseline(kItemForwardAddress1, "old1@x.jp");
    UserScript user;
    user.Then([](CDialog& d) {
        Type(d, CDialogTransMailSetup::IDC_FORWARD1, "café@x.jp");
        Type(d, CDialogTransMailSetup::IDC_FORWARD1_AGAIN, "café@x.jp");
        Click(d, IDOK);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(Edit(d, CDialogTransMailSetup::IDC_FORWARD1)->hasSelectedText());
        Type(d, CDialogTransMailSetup::IDC_FORWARD1, "cafe@x.jp");
        Type(d, CDialogTransMailSetup::IDC_FORWARD1_AGAIN, "cafe@x.jp");
        Click(d, IDOK);
    });
    CDialogTransMailSetup page(nullptr);
    EXPECT_EQ(page.DoModal(), IDOK);
    ASSERT_EQ(Shown().size(), 1u);
    // Only the start of the message is compared, since it may carry more after its first sentence.
    EXPECT_TRUE(Shown()[0].startsWith(U("Ｏｖｒａでは使用できない文字が入力されています。")));
    EXPECT_EQ(Work(kItemForwardAddress1), "cafe@x.jp");
}

} // namespace
