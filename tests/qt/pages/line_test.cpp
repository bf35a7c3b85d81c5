// The line basic settings page (FAX-ID) and the ring count / speaker / clock page.
#include "qt/pages/line_setup1.h"
#include "qt/pages/line_setup2.h"
#include "tests/support/qt/pages_driver.h"
#include "tests/support/virtual_clock.h"

using namespace pagestest;

namespace {

// Uses PagesTest's setup unchanged.
class LinePage : public PagesTest {};

// A plain test, as SplitFaxNumber is static and needs no page: text before the first hyphen is
// part 1, text between the first and second is part 2, and the rest, hyphens included, is part 3;
// with no second hyphen, parts 2 and 3 stay empty and what follows the first hyphen is dropped.
TEST(SplitFaxNumber, SplitsAtTheFirstTwoHyphens) {
    struct Case {
        const char* stored;
        const char* p1;
        const char* p2;
        const char* p3;
    };
    const Case cases[] = {
        {"03-1234-5678", "03", "1234", "5678"},
        {"03-12345678", "03", "", ""},
        {"0312345678", "0312345678", "", ""},
        {"03-", "03", "", ""},
        {"03-1234-", "03", "1234", ""},
        {"03-1234-56-78", "03", "1234", "56-78"},
        {"-1-2", "", "1", "2"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // Returns the three parts as strings, compared here with the case's expected parts.
        const auto parts = CDialogLineSetup1::SplitFaxNumber(c.stored);
        EXPECT_EQ(parts.part1, c.p1) << c.stored;
        EXPECT_EQ(parts.part2, c.p2) << c.stored;
        EXPECT_EQ(parts.part3, c.p3) << c.stored;
    }
}

// Line kind is set to "7" beforehand: after OK it is "0", so an accepted Next writes the line kind
// whatever it held.
TEST_F(LinePage, OpensWithTheStoredNumberAndStoresItAgain) {
    Baseline(kItemFaxId, "03-1234-5678");
    Baseline(kItemFaxIdKind, "0");
    Work(kItemLineKind) = "7";
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_PART1), U("03"));
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_PART2), U("1234"));
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_PART3), U("5678"));
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_FREE), QString());
        EXPECT_TRUE(Checked(d, CDialogLineSetup1::IDC_KIND_NUMBER));
        EXPECT_FALSE(Checked(d, CDialogLineSetup1::IDC_KIND_FREE));
        // The first number part is centred in its edit.
        EXPECT_EQ(Edit(d, CDialogLineSetup1::IDC_FAX_PART1)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        Click(d, IDOK);
    });
    CDialogLineSetup1 page(nullptr);
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_FALSE(page.m_bBack);
    EXPECT_EQ(Work(kItemFaxId), "03-1234-5678");
    EXPECT_EQ(Work(kItemFaxIdKind), "0");
    EXPECT_EQ(Work(kItemLineKind), "0");
    EXPECT_TRUE(Shown().empty());
}

// Each case types its entries and presses next; a message keeps the page open
// and leaves the FAX-ID as it was.
TEST_F(LinePage, NextChecksTheEntriesOfTheSelectedKind) {
    // stored is the FAX-ID after an accepted Next: the parts joined by hyphens, or the free text
    // as typed.
    struct Case {
        bool free;
        const char* p1;
        const char* p2;
        const char* p3;
        const char* freeText;
        const char* message; // nullptr: accepted
        const char* stored;
    };
    // Number kind rejects a first part over four characters, an empty part, and letters or
    // full-width digits; short parts are accepted. Free kind allows only half-width digits, +, -
    // and blanks, at most 20 characters (the 21-character case fails), and must not be empty.
    const Case cases[] = {
        {false, "0312345678", "", "", "", "FAX番号の1つ目の設定文字数が4文字を越えています。", nullptr},
        {false, "03", "", "5678", "", "FAX番号の2つ目が設定されていません。", nullptr},
        {false, "03", "1234", "56a8", "", "FAX番号の3つ目は半角数値にて設定してください。", nullptr},
        {false, "０３", "1234", "5678", "", "FAX番号の1つ目は半角数値にて設定してください。", nullptr},
        {false, "", "1234", "5678", "", "FAX番号の1つ目が設定されていません。", nullptr},
        {false, "0120", "12", "3", "", nullptr, "0120-12-3"},
        {true, "", "", "", "+81 3 1234 5678", nullptr, "+81 3 1234 5678"},
        {true, "", "", "", "+81-3-1234 (fax)", "FAX-ID 自由入力欄に使用できる文字は半角数字,+,-,半角スペースです。",
         nullptr},
        {true, "", "", "", "123456789012345678901", "FAX-ID 自由入力欄の設定文字数が20文字を越えています。", nullptr},
        {true, "", "", "", "", "FAX-ID 自由入力欄が設定されていません。", nullptr},
        {true, "", "", "", "０３ 1234", "FAX-ID 自由入力欄に使用できる文字は半角数字,+,-,半角スペースです。", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free ? c.freeText : c.p1);
        // Runs the fixture's setup again so that each case starts like a test of its own.
        SetUp();
        Baseline(kItemFaxId, "06-6000-0000");
        // The baseline kind is the opposite of the case's choice ("0" when the case picks free),
        // so the kind checked afterwards proves the radio click was taken.
        Baseline(kItemFaxIdKind, c.free ? "0" : "1");
        UserScript user;
        user.Then([&](CDialog& d) {
            if (c.free) {
                Click(d, CDialogLineSetup1::IDC_KIND_FREE);
                Type(d, CDialogLineSetup1::IDC_FAX_FREE, c.freeText);
            } else {
                Click(d, CDialogLineSetup1::IDC_KIND_NUMBER);
                Type(d, CDialogLineSetup1::IDC_FAX_PART1, c.p1);
                Type(d, CDialogLineSetup1::IDC_FAX_PART2, c.p2);
                Type(d, CDialogLineSetup1::IDC_FAX_PART3, c.p3);
            }
            Click(d, IDOK);
            // A failed check keeps the page open with exactly one message, then Cancel ends the
            // run.
            if (c.message) {
                EXPECT_TRUE(d.isVisible());
                ASSERT_EQ(Shown().size(), 1u);
                EXPECT_EQ(Shown()[0], U(c.message));
                Click(d, IDCANCEL);
            }
        });
        CDialogLineSetup1 page(nullptr);
        const int result = page.DoModal();
        // The kind follows the selection even when a check fails.
        EXPECT_EQ(Work(kItemFaxIdKind), c.free ? "1" : "0");
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(Work(kItemFaxId), J("06-6000-0000"));
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(Shown().empty());
            EXPECT_EQ(Work(kItemFaxId), J(c.stored));
            // An accepted Next also writes line kind "0".
            EXPECT_EQ(Work(kItemLineKind), "0");
        }
    }
}

// Kind "1" opens with the free radio checked and the free text filled; picking a radio clears the
// other kind's fields, so part 1 empties on returning to free while the free edit keeps "99".
TEST_F(LinePage, FreeKindOpensInTheFreeEditAndRadiosClearTheOtherKind) {
    Baseline(kItemFaxId, "+81 3 1234 5678");
    Baseline(kItemFaxIdKind, "1");
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_TRUE(Checked(d, CDialogLineSetup1::IDC_KIND_FREE));
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_FREE), U("+81 3 1234 5678"));
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_PART1), QString());
        Click(d, CDialogLineSetup1::IDC_KIND_NUMBER);
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_FREE), QString());
        Type(d, CDialogLineSetup1::IDC_FAX_PART1, "03");
        Type(d, CDialogLineSetup1::IDC_FAX_FREE, "99");
        Click(d, CDialogLineSetup1::IDC_KIND_FREE);
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_PART1), QString());
        EXPECT_EQ(Text(d, CDialogLineSetup1::IDC_FAX_FREE), U("99"));
        Click(d, IDCANCEL);
    });
    CDialogLineSetup1 page(nullptr);
    EXPECT_EQ(page.DoModal(), IDCANCEL);
    // Radio clicks store nothing.
    EXPECT_EQ(Work(kItemFaxIdKind), "1");
    EXPECT_EQ(Work(kItemFaxId), J("+81 3 1234 5678"));
}

// The failed Next still stores the free kind, and Back then ends with IDOK without storing the
// number, leaving kind "1" with the old hyphenated number.
TEST_F(LinePage, FailedNextThenBackKeepsTheNewKindWithTheOldNumber) {
    Baseline(kItemFaxId, "03-1234-5678");
    Baseline(kItemFaxIdKind, "0");
    UserScript user;
    user.Then([](CDialog& d) {
        Click(d, CDialogLineSetup1::IDC_KIND_FREE);
        Type(d, CDialogLineSetup1::IDC_FAX_FREE, "abc");
        Click(d, IDOK);
        Click(d, IDC_BACK);
    });
    CDialogLineSetup1 page(nullptr);
    page.m_bNavi = true;
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_TRUE(page.m_bBack);
    EXPECT_EQ(Work(kItemFaxIdKind), "1");
    EXPECT_EQ(Work(kItemFaxId), J("03-1234-5678"));
}

// Uses PagesTest's setup unchanged.
class RingPage : public PagesTest {};

// Values outside the radios' choices open with the defaults and are stored in normal form: ring
// "3" or "" checks the two-ring radio and stores "2"; speaker "" or "x" checks on and stores "1".
TEST_F(RingPage, OpensFromTheStoredValuesAndStoresTheNormalForm) {
    struct Case {
        const char* ring;
        const char* speaker;
        int ringRadio;
        int speakerRadio;
        const char* ringStored;
        const char* speakerStored;
    };
    const Case cases[] = {
        {"1", "1", CDialogLineSetup2::IDC_RING1, CDialogLineSetup2::IDC_SPEAKER_ON, "1", "1"},
        {"2", "0", CDialogLineSetup2::IDC_RING2, CDialogLineSetup2::IDC_SPEAKER_OFF, "2", "0"},
        {"5", "0", CDialogLineSetup2::IDC_RING5, CDialogLineSetup2::IDC_SPEAKER_OFF, "5", "0"},
        {"3", "", CDialogLineSetup2::IDC_RING2, CDialogLineSetup2::IDC_SPEAKER_ON, "2", "1"},
        {"", "x", CDialogLineSetup2::IDC_RING2, CDialogLineSetup2::IDC_SPEAKER_ON, "2", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ring) + "/" + c.speaker);
        // Runs the fixture's setup again so that each case starts like a test of its own.
        SetUp();
        Baseline(kItemRingCount, c.ring);
        Baseline(kItemSpeaker, c.speaker);
        UserScript user;
        user.Then([&](CDialog& d) {
            EXPECT_TRUE(Checked(d, c.ringRadio));
            EXPECT_TRUE(Checked(d, c.speakerRadio));
            // The time field stays empty until its button is pressed.
            EXPECT_EQ(Text(d, CDialogLineSetup2::IDC_DATE_TIME), QString());
            Click(d, IDOK);
        });
        CDialogLineSetup2 page(nullptr);
        EXPECT_EQ(page.DoModal(), IDOK);
        EXPECT_EQ(Work(kItemRingCount), c.ringStored);
        EXPECT_EQ(Work(kItemSpeaker), c.speakerStored);
    }
}

// Picking the five-ring and speaker-off radios unchecks their defaults in each group, and OK
// stores "5" and "0".
TEST_F(RingPage, RadioChoicesAreStored) {
    UserScript user;
    user.Then([](CDialog& d) {
        EXPECT_EQ(Text(d, CDialogLineSetup2::IDC_RING1), U("１回"));
        EXPECT_EQ(Text(d, CDialogLineSetup2::IDC_RING2), U("２回"));
        EXPECT_EQ(Text(d, CDialogLineSetup2::IDC_RING5), U("５回"));
        Click(d, CDialogLineSetup2::IDC_RING5);
        Click(d, CDialogLineSetup2::IDC_SPEAKER_OFF);
        EXPECT_FALSE(Checked(d, CDialogLineSetup2::IDC_RING2));
        EXPECT_FALSE(Checked(d, CDialogLineSetup2::IDC_SPEAKER_ON));
        Click(d, IDOK);
    });
    CDialogLineSetup2 page(nullptr);
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(Work(kItemRingCount), "5");
    EXPECT_EQ(Work(kItemSpeaker), "0");
}

// The page shows the local time as year, month/day and time, separated by double blanks; advancing
// the clock by 61000 ms adds one minute and one second to the shown time.
TEST_F(RingPage, DateButtonShowsThePcTimeAndStoresNothing) {
    VirtualClock clock;
    clock.SetLocalTime(2014, 11, 3, 9, 7, 3);
    Baseline(kItemRingCount, "2");
    Baseline(kItemSpeaker, "1");
    UserScript user;
    user.Then([&](CDialog& d) {
        Click(d, CDialogLineSetup2::IDC_GET_TIME);
        EXPECT_EQ(Text(d, CDialogLineSetup2::IDC_DATE_TIME), U("2014  11/03  09:07:03"));
        clock.Advance(61000);
        Click(d, CDialogLineSetup2::IDC_GET_TIME);
        EXPECT_EQ(Text(d, CDialogLineSetup2::IDC_DATE_TIME), U("2014  11/03  09:08:04"));
        EXPECT_TRUE(Edit(d, CDialogLineSetup2::IDC_DATE_TIME)->isReadOnly());
        Click(d, IDCANCEL);
    });
    CDialogLineSetup2 page(nullptr);
    // Set before DoModal so that the time button reads this virtual clock instead of the PC's.
    page.m_clock = &clock;
    EXPECT_EQ(page.DoModal(), IDCANCEL);
    // Cancel, and the time button before it, leave the ring count and the speaker as they were.
    EXPECT_EQ(Work(kItemRingCount), "2");
    EXPECT_EQ(Work(kItemSpeaker), "1");
}

} // namespace
