// Erase, format and the clock commands: what is sent, what the user is told,
// and when the port is closed.
#include <functional>
#include <vector>

#include "core/device/agreed_read.h"
#include "core/device/clock_check.h"
#include "tests/core/device/device_test.h"

namespace {

using ControlCommandsTest = DeviceTest;
using Texts = std::vector<std::string>;

// Each case answers OK to the confirmation and queues one reply to "erase". Only a line reading
// "erase OK" gives Done and leaves the port open. "NG" gives BadReply, and a 120-character line is
// taken like silence (NoReply). Both failures close the port, which is why the loop reopens it
// before the next case.
TEST_F(ControlCommandsTest, EraseSettings) {
    const std::string question = J("Ovraの設定値を削除します。\r\nよろしいですか？");
    struct Case {
        const char* name;
        std::string reply;
        std::string box;
        bool stillOpen;
        CommandOutcome outcome;
    } cases[] = {
        {"OK", "erase OK\r\n", J("Ovraの設定ファイルを初期化しました。"), true, CommandOutcome::Done},
        {"other", "NG\r\n", J("Ovra設定ファイル初期化要求の応答が受け取れませんでした。"), false,
         CommandOutcome::BadReply},
        {"silence", "", J("Ovra設定ファイル初期化要求の応答がありません。"), false, CommandOutcome::NoReply},
        {"over 97 characters", Repeat('O', 120) + "\r\n", J("Ovra設定ファイル初期化要求の応答がありません。"), false,
         CommandOutcome::NoReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!com.IsOpen()) {
            ASSERT_TRUE(com.Open("COM1"));
        }
        // Events and written bytes are cleared per case, so the single question and box expected
        // below belong to this case alone.
        ui.events.clear();
        ui.answers = {true}; // OK to the question
        line.ClearWritten();
        line.Reply(c.reply);
        EXPECT_EQ(com.EraseSettings(), c.outcome);
        EXPECT_EQ(ui.Questions(), Texts{question});
        EXPECT_EQ(ui.Boxes(), Texts{c.box});
        EXPECT_EQ(line.Written(), "erase\r");
        EXPECT_EQ(com.IsOpen(), c.stillOpen);
    }
}

// The clock is at 0 after SetUp, so 5001 is the whole wait for an "erase" reply that never comes.
TEST_F(ControlCommandsTest, EraseNoReplyWaitsFiftyUnits) {
    ui.answers = {true};
    com.EraseSettings();
    EXPECT_EQ(clock.Now(), 5001u);
}

// None of these may touch the line or the clock. A "no" to the question gives Declined with no
// box. A closed port gives NotConnected with one box, even for ReadClock, which has no outcome to
// check.
TEST_F(ControlCommandsTest, CancelOrNoPortSendsNothing) {
    const std::string notConnected = J("Ovraが接続されていません。");
    struct Case {
        const char* name;
        bool answer;
        bool open;
        std::function<void(CZelCom&)> run;
        Texts boxes;
    } cases[] = {
        {"erase cancelled",
         false,
         true,
         [](CZelCom& c) { EXPECT_EQ(c.EraseSettings(), CommandOutcome::Declined); },
         {}},
        {"format cancelled",
         false,
         true,
         [](CZelCom& c) { EXPECT_EQ(c.FormatFaxData(false), CommandOutcome::Declined); },
         {}},
        {"erase, no port",
         true,
         false,
         [](CZelCom& c) { EXPECT_EQ(c.EraseSettings(), CommandOutcome::NotConnected); },
         {notConnected}},
        {"format, no port",
         true,
         false,
         [](CZelCom& c) { EXPECT_EQ(c.FormatFaxData(false), CommandOutcome::NotConnected); },
         {notConnected}},
        {"clock set, no port",
         true,
         false,
         [](CZelCom& c) { EXPECT_EQ(c.SetClock(), CommandOutcome::NotConnected); },
         {notConnected}},
        {"clock read, no port", true, false, [](CZelCom& c) { c.ReadClock(); }, {notConnected}},
        {"clock text, no port",
         true,
         false,
         [](CZelCom& c) { EXPECT_EQ(c.ReadClockText(), std::nullopt); },
         {notConnected}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two cancel cases come first, while the port from SetUp is still open; once a no-port
        // case closes it, the rest run on the closed port.
        if (c.open && !com.IsOpen()) {
            ASSERT_TRUE(com.Open("COM1"));
        }
        if (!c.open) com.Close();
        ui.events.clear();
        // The no-port cases answer OK, so nothing is held back by the user; the missing port alone
        // stops them.
        ui.answers = {c.answer};
        c.run(com);
        EXPECT_EQ(ui.Boxes(), c.boxes);
        EXPECT_TRUE(line.Writes().empty());
        // The clock is shared by all cases and checked after each, so 0 here means that no case so
        // far has waited at all.
        EXPECT_EQ(clock.Now(), 0u);
    }
}

// --- format ---

TEST_F(ControlCommandsTest, FormatDropsLinesWithoutOkAndConfirms) {
    // The first line, without OK, arrives at 3000 ms. The OK at 9000 ms is beyond the 7000 ms a
    // single interactive allowance gives from the start, but only 6000 ms after the first line, so
    // Done shows that the allowance restarts with each line.
    line.Reply("formatting...\r\n", 3000);
    line.At(9000, "format OK\r\n"); // a fresh allowance after the first line
    ui.answers = {true};                // OK to the question
    EXPECT_EQ(com.FormatFaxData(false), CommandOutcome::Done);
    EXPECT_EQ(line.Written(), "format\r");
    EXPECT_EQ(ui.Questions(), Texts{J("OvraのFaxデータがすべて削除されます。\r\nよろしいですか？")});
    EXPECT_EQ(ui.Boxes(), Texts{J("OvraのFaxデータを全消去しました。")});
    // The interactive call reports the command as progress text, and the success box is the only
    // box.
    EXPECT_EQ(ui.ProgressTexts(), Texts{J("formatを送信。")});
    EXPECT_TRUE(com.IsOpen());
}

// Lines are assembled across reads: the start of the "OK" line that comes in
// the read ending the line before it is kept, and a zero byte is dropped
// alone.
TEST_F(ControlCommandsTest, FormatFindsOkInWholeLinesAcrossReads) {
    struct Case {
        const char* name;
        std::string first;
        std::string second;
    };
    // The lengths 13 and 12 are given because the literals hold a zero byte, which would otherwise
    // end them.
    const Case cases[] = {
        {"OK line starts in the read before", "Erasing fax data...\r\nformat O", "K\r\n"},
        {"zero byte in the line before", std::string("Eras\0ing\r\nfor", 13), "mat OK\r\n"},
        {"zero byte in the OK line", "Erasing\r\n", std::string("format \0OK\r\n", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!com.IsOpen()) {
            ASSERT_TRUE(com.Open("COM1"));
        }
        ui.events.clear();
        // The clock carries on from case to case, so the script times are taken from this case's
        // start.
        const auto start = clock.Now();
        line.Reply(c.first, 500);
        line.At(start + 1000, c.second);
        // Quiet (true): no question is asked and, on success, no box is shown.
        EXPECT_EQ(com.FormatFaxData(true), CommandOutcome::Done);
        EXPECT_TRUE(com.IsOpen());
        EXPECT_TRUE(ui.Boxes().empty());
        // The OK line is complete at start + 1000, so the call must end within one 100 ms poll of
        // it.
        EXPECT_LE(Since(start), 1100u);
    }
}

// Each line must come within 7000 ms interactively or 10000 ms quietly. Arriving exactly at the
// limit still counts; one millisecond later gives NoReply and closes the port.
TEST_F(ControlCommandsTest, FormatAllowsSeventyOrOneHundredPollsPerLine) {
    struct Case {
        bool quiet;
        std::uint64_t arrival;
        bool ok;
    } cases[] = {
        {false, 7000, true},
        {false, 7001, false},
        {true, 10000, true},
        {true, 10001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.quiet ? "quiet " : "interactive ") << c.arrival);
        if (!com.IsOpen()) {
            ASSERT_TRUE(com.Open("COM1"));
        }
        ui.events.clear();
        ui.answers = {true}; // OK to the question (asked when not quiet)
        com.Purge();
        const auto start = clock.Now();
        line.Reply("OK\r\n", static_cast<unsigned>(c.arrival));
        EXPECT_EQ(com.FormatFaxData(c.quiet), c.ok ? CommandOutcome::Done : CommandOutcome::NoReply);
        // A failure closes the port, and the loop reopens it for the next case.
        EXPECT_EQ(com.IsOpen(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(Since(start), c.arrival - 1 + 100); // the poll after the limit
        }
    }
}

// On interactive silence, the failure appears only as a second progress text, with no box, after
// 7000 ms plus one 100 ms poll (7100). Quietly, no question is asked and the same text comes as a
// box. Both calls close the port.
TEST_F(ControlCommandsTest, FormatSilenceTellsOnlyTheQuietCaller) {
    const std::string noReply = J("OvraのFaxデータ初期化要求の応答がありません。");
    ui.answers = {true};
    EXPECT_EQ(com.FormatFaxData(false), CommandOutcome::NoReply);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(ui.ProgressTexts(), (Texts{J("formatを送信。"), noReply}));
    EXPECT_FALSE(com.IsOpen());
    EXPECT_EQ(clock.Now(), 7100u);

    ASSERT_TRUE(com.Open("COM1"));
    ui.events.clear();
    EXPECT_EQ(com.FormatFaxData(true), CommandOutcome::NoReply);
    EXPECT_TRUE(ui.Questions().empty());
    EXPECT_EQ(ui.Boxes(), Texts{noReply});
    EXPECT_FALSE(com.IsOpen());
}

// Each line gets a fresh allowance, but a device that keeps sending lines
// without "OK" (a restart that never ends) does not hold the format for
// ever: after two minutes it counts as unanswered.
TEST_F(ControlCommandsTest, FormatGivesUpOnADeviceThatTalksOnWithoutOk) {
    const std::string noReply = J("OvraのFaxデータ初期化要求の応答がありません。");
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet ? "quiet" : "interactive");
        if (!com.IsOpen()) {
            ASSERT_TRUE(com.Open("COM1"));
        }
        ui.events.clear();
        ui.answers = {true}; // OK to the question (asked when not quiet)
        const auto start = clock.Now();
        // Lines without OK arrive every 250 ms, each restarting the per-line allowance. The call
        // must still stop between 120000 and 120100 ms: the two-minute cap plus at most one poll.
        for (std::uint64_t t = 250; t < 300000; t += 250) line.At(start + t, "System check\r\n");
        EXPECT_EQ(com.FormatFaxData(quiet), CommandOutcome::NoReply);
        EXPECT_GE(Since(start), 120000u);
        EXPECT_LE(Since(start), 120100u);
        EXPECT_FALSE(com.IsOpen());
        // Only the quiet caller gets the box; the interactive one gets none.
        EXPECT_EQ(ui.Boxes(), quiet ? Texts{noReply} : Texts{});
        // Moves the clock past the last scripted line (start + 299750) before the second pass.
        clock.Advance(300000);
    }
}

// 100 bytes with no line end arrive at 500 ms. The call fails as BadReply at once, so the clock
// stays at 500, no box is shown and the port is left open.
TEST_F(ControlCommandsTest, FormatTextOver99BytesFailsSilentlyWithThePortOpen) {
    line.Reply(Repeat('.', 100), 500);
    ui.answers = {true};
    EXPECT_EQ(com.FormatFaxData(false), CommandOutcome::BadReply);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_TRUE(com.IsOpen());
    EXPECT_EQ(clock.Now(), 500u);
}

// A quiet format with the device removed at 1000 ms: the wait ends then rather than at the
// allowance, and the port is closed.
TEST_F(ControlCommandsTest, FormatEndsAtOnceWhenTheDeviceIsUnplugged) {
    line.UnplugAt(1000);
    EXPECT_EQ(com.FormatFaxData(true), CommandOutcome::NoReply);
    EXPECT_FALSE(com.IsOpen());
    EXPECT_EQ(clock.Now(), 1000u);
    EXPECT_EQ(ui.Boxes(), Texts{J("OvraのFaxデータ初期化要求の応答がありません。")});
}

// --- clock ---

TEST_F(ControlCommandsTest, SetClockSendsTwoDigitFieldsOfTheLocalTime) {
    // The year goes out as its last two digits (2100 as "00"), and every field is zero-padded to
    // two digits.
    struct Case {
        int year, month, day, hour, minute, second;
        const char* command;
    } cases[] = {
        {2031, 3, 7, 9, 5, 3, "T=31,03,07,09,05,03\r"},
        {2100, 12, 31, 23, 59, 59, "T=00,12,31,23,59,59\r"},
        {2009, 1, 1, 0, 0, 0, "T=09,01,01,00,00,00\r"},
    };
    for (const auto& c : cases) {
        line.ClearWritten();
        ui.events.clear();
        clock.SetLocalTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        // "T OK" arriving at 1500 ms is the accepted reply. Success is told as progress text,
        // never as a box.
        line.Reply("T OK\r\n", 1500);
        EXPECT_EQ(com.SetClock(), CommandOutcome::Done);
        EXPECT_EQ(line.Written(), c.command);
        EXPECT_EQ(ui.ProgressTexts(), Texts{J("Ovraの時刻設定が完了しました。")});
        EXPECT_TRUE(ui.Boxes().empty());
        EXPECT_TRUE(com.IsOpen());
    }
}

// Unlike a successful set, each failure shows a box and closes the port.
TEST_F(ControlCommandsTest, SetClockFailuresTellTheUserAndCloseThePort) {
    struct Case {
        std::string reply;
        std::string box;
        CommandOutcome outcome;
    } cases[] = {
        {"NG\r\n", J("Ovra時刻設定要求の応答が受け取れませんでした。"), CommandOutcome::BadReply},
        {"", J("Ovra時刻設定要求の応答がありません。"), CommandOutcome::NoReply},
    };
    for (const auto& c : cases) {
        if (!com.IsOpen()) {
            ASSERT_TRUE(com.Open("COM1"));
        }
        ui.events.clear();
        line.Reply(c.reply);
        EXPECT_EQ(com.SetClock(), c.outcome);
        EXPECT_EQ(ui.Boxes(), Texts{c.box});
        EXPECT_FALSE(com.IsOpen());
    }
    // What the apply does next on the closed port fails at once.
    EXPECT_FALSE(com.WriteAllSettings());
}

// The reply line is returned without its line end and without being checked, so "NG?" stays in it
// and no box is shown.
TEST_F(ControlCommandsTest, ReadClockTextIsTheReplyUnexamined) {
    line.Reply("31/03/07 09:05:03 NG?\r\n");
    EXPECT_EQ(com.ReadClockText(), "31/03/07 09:05:03 NG?");
    EXPECT_TRUE(ui.Boxes().empty());
    // Nothing more is queued, so this second call meets silence: no text, one box, and the port
    // closed.
    EXPECT_EQ(com.ReadClockText(), std::nullopt); // silence
    EXPECT_EQ(ui.Boxes(), Texts{J("Ovraから時計の応答がありません。")});
    EXPECT_FALSE(com.IsOpen());
}

// ReadClock sends "T?" and puts the reply, unchecked, inside the box text.
TEST_F(ControlCommandsTest, ReadClockShowsTheReplyUnexamined) {
    line.Reply("31/03/07 09:05:03 NG?\r\n");
    com.ReadClock();
    EXPECT_EQ(line.Written(), "T?\r");
    EXPECT_EQ(ui.Boxes(), Texts{J("時計の内容は 31/03/07 09:05:03 NG? です。")});
    EXPECT_TRUE(com.IsOpen());

    ui.events.clear();
    com.ReadClock(); // silence
    EXPECT_EQ(ui.Boxes(), Texts{J("Ovraから時計の応答がありません。")});
    EXPECT_FALSE(com.IsOpen());
}



// --- reading back what was written ---

TEST(AgreedRead, AsksUntilTwoAnswersAgree) {
    // Without an expected value, answers are asked for until two agree, three at most. A failed
    // read counts as asked, and the asking stops once no pair can still be formed. With an
    // expected value, a single answer equal to it settles the read, which is why two failures
    // still leave the third question.
    struct Case {
        const char* what;
        std::vector<const char*> answers; // nullptr: no proper answer
        const char* expected;             // nullptr: none given
        AgreedRead result;
        const char* value;
        int asked;
    } cases[] = {
        {"two the same", {"a", "a"}, nullptr, AgreedRead::Agreed, "a", 2},
        {"one disagreement settled by the third", {"a", "b", "b"}, nullptr, AgreedRead::Agreed, "b", 3},
        {"the third agrees with the first", {"a", "b", "a"}, nullptr, AgreedRead::Agreed, "a", 3},
        {"three different", {"a", "b", "c"}, nullptr, AgreedRead::Inconsistent, "", 3},
        {"one failed read, then two the same", {nullptr, "a", "a"}, nullptr, AgreedRead::Agreed, "a", 3},
        {"one failed, two different", {"a", nullptr, "b"}, nullptr, AgreedRead::Inconsistent, "", 3},
        {"two failed: no pair possible, no third question", {nullptr, nullptr, "a"}, nullptr, AgreedRead::Failed, "",
         2},
        {"one answer equal to what was written", {"w"}, "w", AgreedRead::Agreed, "w", 1},
        {"noise on the first, the second as written", {"x", "w"}, "w", AgreedRead::Agreed, "w", 2},
        {"held otherwise, twice", {"x", "x"}, "w", AgreedRead::Agreed, "x", 2},
        {"with something written, failures still leave the third", {nullptr, nullptr, "w"}, "w", AgreedRead::Agreed,
         "w", 3},
        {"never answered", {nullptr, nullptr, nullptr}, "w", AgreedRead::Failed, "", 3},
    };
    for (const Case& c : cases) {
        int asked = 0;
        // Each call hands out the next scripted answer and returns false for nullptr; asked counts
        // the calls made.
        const auto read = [&](std::string& answer) {
            const char* a = c.answers[static_cast<std::size_t>(asked++)];
            if (a) answer = a;
            return a != nullptr;
        };
        std::string value;
        // The pointer is passed only when a value was written, and expected keeps that string
        // alive for it.
        const std::string expected = c.expected ? c.expected : "";
        EXPECT_EQ(ReadUntilAgreed(read, value, c.expected ? &expected : nullptr), c.result) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

// Every field must have its full width: a four- or two-digit year (two digits read as 20YY) and
// two digits for the rest. The date must exist and the time must be in range. The fields may come
// as one 12- or 14-digit run or with separators, with the time before or after the date. Any extra
// digit makes the text invalid.
TEST(ClockCheck, DeviceClockTextsAreReadAsDateAndTime) {
    struct Case {
        const char* text;
        bool valid;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {"2031/03/07 09:05:03", true, 2031, 3, 7, 9, 5, 3},
        {"31,03,07,09,05,03", true, 2031, 3, 7, 9, 5, 3},
        {"RTC 2100/12/31 23:59:59 OK", true, 2100, 12, 31, 23, 59, 59},
        {"2024/02/29 00:00:00", true, 2024, 2, 29, 0, 0, 0},
        {"2023/02/29 00:00:00", false, 0, 0, 0, 0, 0, 0},
        {"2031/13/07 09:05:03", false, 0, 0, 0, 0, 0, 0},
        {"2031/03/07 24:05:03", false, 0, 0, 0, 0, 0, 0},
        {"2031/03/07 09:05", false, 0, 0, 0, 0, 0, 0},
        {"2031/03/07 09:05:03 7", false, 0, 0, 0, 0, 0, 0},
        {"20031/03/07 09:05:03", false, 0, 0, 0, 0, 0, 0},
        {"2031/03/07 09:005:03", false, 0, 0, 0, 0, 0, 0}, // a doubled digit
        {"20310307090503", true, 2031, 3, 7, 9, 5, 3},
        {"RTC=310307090503", true, 2031, 3, 7, 9, 5, 3},
        {"203103070905033", false, 0, 0, 0, 0, 0, 0}, // one run, a digit doubled
        {"09:05:03 2031/03/07", true, 2031, 3, 7, 9, 5, 3},
        {"09:05:03 31-03-07", true, 2031, 3, 7, 9, 5, 3},
        // A field short of its width is a digit lost on the line, not a time.
        {"9:5:3 2031/3/7", false, 0, 0, 0, 0, 0, 0},
        {"2031/03/07 17:05:2", false, 0, 0, 0, 0, 0, 0},
        {"2031/3/07 17:05:02", false, 0, 0, 0, 0, 0, 0},
        {"031/03/07 17:05:02", false, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto t = ParseDeviceClock(c.text);
        ASSERT_EQ(t.has_value(), c.valid) << c.text;
        if (!t) continue;
        // tm keeps years since 1900 and months counted from 0.
        EXPECT_EQ(t->tm_year + 1900, c.year) << c.text;
        EXPECT_EQ(t->tm_mon + 1, c.month) << c.text;
        EXPECT_EQ(t->tm_mday, c.day) << c.text;
        EXPECT_EQ(t->tm_hour, c.hour) << c.text;
        EXPECT_EQ(t->tm_min, c.minute) << c.text;
        EXPECT_EQ(t->tm_sec, c.second) << c.text;
    }
    // Across a month, a year and a leap day.
    const auto a = ParseDeviceClock("2024/02/28 23:59:59");
    const auto b = ParseDeviceClock("2024/03/01 00:00:01");
    const auto c = ParseDeviceClock("2031/01/01 00:00:00");
    ASSERT_TRUE(a && b && c);
    // SecondsBetween gives the second argument minus the first. From 28 February 23:59:59 to 1
    // March 00:00:01 in 2024 passes the whole leap day, so the result is 86400 + 2 seconds.
    EXPECT_EQ(SecondsBetween(*a, *b), 86400 + 2);
    EXPECT_EQ(SecondsBetween(*b, *a), -(86400 + 2));
    EXPECT_EQ(SecondsBetween(*ParseDeviceClock("2030/12/31 23:59:58"), *c), 2);
}

// The difference is the device's time minus the PC's, so 09:05:06 against 09:05:03 is +3. A
// reading within 2 s is accepted at the first question. Any other reading, garbled or off, is
// asked again, and two readings that still differ or do not parse produce a box.
TEST_F(ControlCommandsTest, ClockIsReadBackAndMustBeWithinTwoSeconds) {
    // The PC's time is 2031-03-07 09:05:03 when the answer comes.
    struct Case {
        const char* what;
        std::vector<std::string> replies;
        ClockCheck::Result result;
        long difference;
        int asked;
        std::string box;
    } cases[] = {
        {"the same second", {"2031/03/07 09:05:03\r\n"}, ClockCheck::Agrees, 0, 1, ""},
        {"two seconds behind", {"2031/03/07 09:05:01\r\n"}, ClockCheck::Agrees, -2, 1, ""},
        {"two seconds ahead", {"2031/03/07 09:05:05\r\n"}, ClockCheck::Agrees, 2, 1, ""},
        {"a digit doubled on the line, right when asked again", {"2031/03/07 09:055:03\r\n", "2031/03/07 09:05:03\r\n"},
         ClockCheck::Agrees, 0, 2, ""},
        {"a digit lost on the line, right when asked again", {"2031/03/07 09:05:0\r\n", "2031/03/07 09:05:03\r\n"},
         ClockCheck::Agrees, 0, 2, ""},
        {"three seconds off, twice", {"2031/03/07 09:05:06\r\n", "2031/03/07 09:05:06\r\n"}, ClockCheck::Differs, 3,
         2, J("時刻を設定しましたが、Ovraの時刻がPCの時刻と3秒ずれています。\r\n時計の内容は 2031/03/07 09:05:06 です。")},
        {"an hour behind", {"2031/03/07 08:05:03\r\n", "2031/03/07 08:05:03\r\n"}, ClockCheck::Differs, -3600, 2,
         J("時刻を設定しましたが、Ovraの時刻がPCの時刻と3600秒ずれています。\r\n時計の内容は 2031/03/07 08:05:03 "
           "です。")},
        {"no date", {"NG\r\n", "NG\r\n"}, ClockCheck::Unreadable, 0, 2,
         J("時刻を設定しましたが、Ovraから読み返した時刻が読み取れませんでした。\r\n時計の内容は NG です。")},
        {"no answer", {""}, ClockCheck::NoReply, 0, 1, J("時刻を設定しましたが、Ovraから時刻を読み返せませんでした。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!com.IsOpen()) {
            ASSERT_TRUE(com.Open("COM1"));
        }
        // The PC time is set again for each case, because the virtual clock moves on during each
        // one.
        clock.SetLocalTime(2031, 3, 7, 9, 5, 3);
        line.ClearWritten();
        for (const std::string& reply : c.replies) line.Reply(reply);
        ui.events.clear();
        const ClockCheck check = CheckDeviceClock(com);
        EXPECT_EQ(check.result, c.result);
        EXPECT_EQ(check.difference, c.difference);
        // Each question to the device is one write, so the write count is the number of times it
        // was asked.
        EXPECT_EQ(line.Writes().size(), static_cast<std::size_t>(c.asked));
        EXPECT_EQ(ClockCheckText(check), c.box);
    }
}

} // namespace
