// The line basic settings page (FAX-ID) and the ring count / speaker / clock page.
#include "desktop/pages/line_setup1.h"
#include "desktop/pages/line_setup2.h"
#include "tests/support/drivers/desktop_driver.h"
#include "tests/support/fakes/virtual_clock.h"

using namespace desktoptest;

namespace {

class LinePage : public DesktopTest {};

// Each case fixes how SplitFaxNumber cuts a stored number. Text before the first hyphen is part1
// and text between the first and second hyphens is part2. Everything after the second hyphen is
// part3, including further hyphens, so "03-1234-56-78" gives "03", "1234", "56-78". With no hyphen
// the whole text is part1. With only one hyphen, only part1 is kept: "03-12345678" gives "03", "",
// "".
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
    // The stored text is streamed into each expectation so that a failure names the case that
    // broke.
    for (const Case& c : cases) {
        const auto parts = LineSetup1Logic::SplitFaxNumber(c.stored);
        EXPECT_EQ(parts.part1, c.p1) << c.stored;
        EXPECT_EQ(parts.part2, c.p2) << c.stored;
        EXPECT_EQ(parts.part3, c.p3) << c.stored;
    }
}

// A stored number of kind "0" fills the three number edits and checks the number radio. OK stores
// the same joined number again.
TEST_F(LinePage, OpensWithTheStoredNumberAndStoresItAgain) {
    Baseline(kItemFaxId, "03-1234-5678");
    Baseline(kItemFaxIdKind, "0");
    // The line kind starts at "7", so the expectation after Run shows that OK overwrites it with
    // "0" rather than leaving it alone.
    Work(kItemLineKind) = "7";
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_EQ(Text(d, IDC_FAX_PART1), U("03"));
        EXPECT_EQ(Text(d, IDC_FAX_PART2), U("1234"));
        EXPECT_EQ(Text(d, IDC_FAX_PART3), U("5678"));
        EXPECT_EQ(Text(d, IDC_FAX_FREE), std::string());
        EXPECT_TRUE(Checked(d, IDC_FAX_KIND_NUMBER));
        EXPECT_FALSE(Checked(d, IDC_FAX_KIND_FREE));
        Click(d, IDOK);
    });
    LineSetup1Logic page(ctx);
    EXPECT_EQ(Run(page), IDOK);
    // m_bBack stays false because the page was left through OK, not through the back button.
    EXPECT_FALSE(page.m_bBack);
    EXPECT_EQ(Work(kItemFaxId), "03-1234-5678");
    EXPECT_EQ(Work(kItemFaxIdKind), "0");
    EXPECT_EQ(Work(kItemLineKind), "0");
    // Shown holds every message box the page raised, so empty means no check refused the entries.
    EXPECT_TRUE(Shown().empty());
}

// Each case types its entries and presses next; a message keeps the page open
// and leaves the FAX-ID as it was.
struct FaxIdRow {
    // true selects the free-text radio and types freeText; false selects the number radio and
    // types the three parts.
    bool free;
    const char* p1;
    const char* p2;
    const char* p3;
    const char* freeText;
    const char* message; // nullptr: accepted
    // The FAX-ID expected after an accepted OK. It is unused when message is set.
    const char* stored;
};
// Number kind: part1 may hold at most 4 characters, part1 and part2 must not be empty, and every
// part must be half-width digits. Accepted parts are joined with hyphens. Free kind: only
// half-width digits, "+", "-" and half-width spaces, at most 20 characters, not empty; the
// 21-character row marks the limit.
const FaxIdRow kFaxIdRows[] = {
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

class LinePageRows : public LinePage, public ::testing::WithParamInterface<FaxIdRow> {};

TEST_P(LinePageRows, ChecksTheEntriesOfTheSelectedKind) {
    const FaxIdRow& c = GetParam();
    SCOPED_TRACE(c.free ? c.freeText : c.p1);
    Baseline(kItemFaxId, "06-6000-0000");
    // The baseline kind is the opposite of the kind the row selects. The kind expected after Run
    // can then only come from the radio pressed in the script.
    Baseline(kItemFaxIdKind, c.free ? "0" : "1");
    UserScript user(windows);
    user.Then([&](Win& d) {
        if (c.free) {
            Click(d, IDC_FAX_KIND_FREE);
            Type(d, IDC_FAX_FREE, c.freeText);
        } else {
            Click(d, IDC_FAX_KIND_NUMBER);
            Type(d, IDC_FAX_PART1, c.p1);
            Type(d, IDC_FAX_PART2, c.p2);
            Type(d, IDC_FAX_PART3, c.p3);
        }
        Click(d, IDOK);
        // A refused entry keeps the page open with exactly one message. Cancel is then the only
        // way Run returns.
        if (c.message) {
            EXPECT_TRUE(d.IsOpen());
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], U(c.message));
            Click(d, IDCANCEL);
        }
    });
    LineSetup1Logic page(ctx);
    const int result = Run(page);
    // The kind follows the selection even when a check fails.
    EXPECT_EQ(Work(kItemFaxIdKind), c.free ? "1" : "0");
    if (c.message) {
        EXPECT_EQ(result, IDCANCEL);
        // A refused OK stores the kind but not the text, so the FAX-ID keeps its baseline.
        EXPECT_EQ(Work(kItemFaxId), J("06-6000-0000"));
    } else {
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(Work(kItemFaxId), J(c.stored));
        // An accepted entry also sets the line kind to "0", as in the opening test.
        EXPECT_EQ(Work(kItemLineKind), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Each, LinePageRows, ::testing::ValuesIn(kFaxIdRows));

// Switching kinds empties only the edits of the kind being left. "03" typed into part1 while the
// number kind is selected is cleared by switching to free. "99" typed into the free edit at that
// time survives because the free kind is the one being selected.
TEST_F(LinePage, FreeKindOpensInTheFreeEditAndRadiosClearTheOtherKind) {
    Baseline(kItemFaxId, "+81 3 1234 5678");
    Baseline(kItemFaxIdKind, "1");
    UserScript user(windows);
    user.Then([](Win& d) {
        EXPECT_TRUE(Checked(d, IDC_FAX_KIND_FREE));
        EXPECT_EQ(Text(d, IDC_FAX_FREE), U("+81 3 1234 5678"));
        EXPECT_EQ(Text(d, IDC_FAX_PART1), std::string());
        Click(d, IDC_FAX_KIND_NUMBER);
        EXPECT_EQ(Text(d, IDC_FAX_FREE), std::string());
        Type(d, IDC_FAX_PART1, "03");
        Type(d, IDC_FAX_FREE, "99");
        Click(d, IDC_FAX_KIND_FREE);
        EXPECT_EQ(Text(d, IDC_FAX_PART1), std::string());
        EXPECT_EQ(Text(d, IDC_FAX_FREE), U("99"));
        Click(d, IDCANCEL);
    });
    LineSetup1Logic page(ctx);
    EXPECT_EQ(Run(page), IDCANCEL);
    // Radio clicks store nothing.
    EXPECT_EQ(Work(kItemFaxIdKind), "1");
    EXPECT_EQ(Work(kItemFaxId), J("+81 3 1234 5678"));
}

// Next with free text "abc" is refused, then back leaves the page. The kind stored by the failed
// next remains; the number is not replaced.
TEST_F(LinePage, FailedNextThenBackKeepsTheNewKindWithTheOldNumber) {
    Baseline(kItemFaxId, "03-1234-5678");
    Baseline(kItemFaxIdKind, "0");
    UserScript user(windows);
    user.Then([](Win& d) {
        Click(d, IDC_FAX_KIND_FREE);
        Type(d, IDC_FAX_FREE, "abc");
        Click(d, IDOK);
        Click(d, IDC_BACK);
    });
    LineSetup1Logic page(ctx);
    // The back button is used with m_bNavi set. Leaving through it is expected to return IDOK with
    // m_bBack set.
    page.m_bNavi = true;
    EXPECT_EQ(Run(page), IDOK);
    EXPECT_TRUE(page.m_bBack);
    EXPECT_EQ(Work(kItemFaxIdKind), "1");
    EXPECT_EQ(Work(kItemFaxId), J("03-1234-5678"));
}

class RingPage : public DesktopTest {};

struct RingRow {
    const char* ring;
    const char* speaker;
    int ringRadio;
    int speakerRadio;
    const char* ringStored;
    const char* speakerStored;
};
// Stored ring counts other than those offered ("3", "") open on ring 2. A speaker value other than
// "1" or "0" opens as ON. OK then stores that normal form, "2" and "1".
const RingRow kRingRows[] = {
    {"1", "1", IDC_RING1, IDC_SPEAKER_ON, "1", "1"},
    {"2", "0", IDC_RING2, IDC_SPEAKER_OFF, "2", "0"},
    {"5", "0", IDC_RING5, IDC_SPEAKER_OFF, "5", "0"},
    {"3", "", IDC_RING2, IDC_SPEAKER_ON, "2", "1"},
    {"", "x", IDC_RING2, IDC_SPEAKER_ON, "2", "1"},
};

class RingPageRows : public RingPage, public ::testing::WithParamInterface<RingRow> {};

TEST_P(RingPageRows, OpensFromTheStoredValuesAndStoresTheNormalForm) {
    const RingRow& c = GetParam();
    SCOPED_TRACE(std::string(c.ring) + "/" + c.speaker);
    Baseline(kItemRingCount, c.ring);
    Baseline(kItemSpeaker, c.speaker);
    UserScript user(windows);
    user.Then([&](Win& d) {
        EXPECT_TRUE(Checked(d, c.ringRadio));
        EXPECT_TRUE(Checked(d, c.speakerRadio));
        // The date and time edit stays empty until the get-time button is pressed.
        EXPECT_EQ(Text(d, IDC_DATE_TIME), std::string());
        Click(d, IDOK);
    });
    LineSetup2Logic page(ctx);
    EXPECT_EQ(Run(page), IDOK);
    EXPECT_EQ(Work(kItemRingCount), c.ringStored);
    EXPECT_EQ(Work(kItemSpeaker), c.speakerStored);
}

INSTANTIATE_TEST_SUITE_P(Each, RingPageRows, ::testing::ValuesIn(kRingRows));

// Nothing is stored, so by the rows above the page opens on ring 2 and speaker ON. The two false
// checks show that the clicked radios replaced those defaults.
TEST_F(RingPage, RadioChoicesAreStored) {
    UserScript user(windows);
    user.Then([](Win& d) {
        Click(d, IDC_RING5);
        Click(d, IDC_SPEAKER_OFF);
        EXPECT_FALSE(Checked(d, IDC_RING2));
        EXPECT_FALSE(Checked(d, IDC_SPEAKER_ON));
        Click(d, IDOK);
    });
    LineSetup2Logic page(ctx);
    EXPECT_EQ(Run(page), IDOK);
    EXPECT_EQ(Work(kItemRingCount), "5");
    EXPECT_EQ(Work(kItemSpeaker), "0");
}

// Advance counts milliseconds: 09:07:03 plus 61000 ms is 09:08:04. The text keeps two spaces
// between its fields and zero-pads the time. Each press reads the clock afresh.
TEST_F(RingPage, DateButtonShowsThePcTimeAndStoresNothing) {
    VirtualClock pcClock;
    pcClock.SetLocalTime(2014, 11, 3, 9, 7, 3);
    Baseline(kItemRingCount, "2");
    Baseline(kItemSpeaker, "1");
    UserScript user(windows);
    user.Then([&](Win& d) {
        Click(d, IDC_GET_TIME);
        EXPECT_EQ(Text(d, IDC_DATE_TIME), U("2014  11/03  09:07:03"));
        pcClock.Advance(61000);
        Click(d, IDC_GET_TIME);
        EXPECT_EQ(Text(d, IDC_DATE_TIME), U("2014  11/03  09:08:04"));
        Click(d, IDCANCEL);
    });
    LineSetup2Logic page(ctx);
    // The page reads the time through m_clock, so the virtual clock must be attached before Run.
    // Cancel leaves ring and speaker at their baseline.
    page.m_clock = &pcClock;
    EXPECT_EQ(Run(page), IDCANCEL);
    EXPECT_EQ(Work(kItemRingCount), "2");
    EXPECT_EQ(Work(kItemSpeaker), "1");
}

} // namespace
