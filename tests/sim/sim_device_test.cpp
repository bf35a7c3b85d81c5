// The simulated device's engine on a virtual time line: what the PC relies on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/platform/codepage.h"
#include "sim/sim_device.h"

namespace {

// Exercises the simulated device's engine directly, with no serial line, on a time line the test
// moves forward by hand. Bench owns one SimDevice and a virtual clock: each Send hands bytes to
// Receive at the current time, moves the clock on and collects through TakeOutput what became due
// by then, so replies that take time appear only once enough milliseconds have passed. Lines
// splits that output at CR LF, and Item builds the "[NN]=value" form the device uses for table
// slots. The tests walk through the command set, the bulk write and firmware download protocols,
// and each SimConfig switch that imitates a faulty or differing device.
struct Bench {
    // The config is moved into the device, and a default config gives the plain simulator.
    explicit Bench(SimConfig config = {}) : device(std::move(config)) {}

    // Sends `bytes`, lets `ms` pass and returns what came out meanwhile.
    std::string Send(const std::string& bytes, std::uint64_t ms = 20000) {
        device.Receive(bytes, now);
        // The default 20 s lets ordinary replies finish before the output is taken.
        now += ms;
        return device.TakeOutput(now);
    }

    // The output as it comes out piece by piece, looked at every millisecond
    // for `ms` from now.
    std::vector<std::string> Pieces(std::uint64_t ms) {
        std::vector<std::string> pieces;
        // Polls each millisecond without moving now, so each call returns only what fell due at
        // that instant, and pieces separated by pauses come back as separate entries.
        for (std::uint64_t t = now; t < now + ms; ++t)
            if (std::string out = device.TakeOutput(t); !out.empty()) pieces.push_back(out);
        return pieces;
    }

    SimDevice device;
    // Virtual milliseconds; only Send moves it forward.
    std::uint64_t now = 1000;
};

std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each CR LF ends one line, and start moves past it.
    for (std::size_t pos; (pos = out.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(out.substr(start, pos - start));
    // Trailing bytes with no CR LF fail the test and are left out of the result.
    EXPECT_EQ(start, out.size()) << "output ends inside a line";
    return lines;
}

std::string Item(int k, const std::string& value) {
    char tag[16];
    // The index is zero-padded to two digits, so Item(5, "x") gives "[05]=x".
    std::snprintf(tag, sizeof tag, "[%02d]=", k);
    return tag + value;
}

std::string TempPath(const char* name) {
    // The process id keeps parallel runs from sharing a file.
    return testing::TempDir() + "ovra_" + name + "_" + std::to_string(::getpid());
}

} // namespace

TEST(SimDevice, AnswersEachCommandWithWhatThePcLooksFor) {
    struct Case {
        std::string command;
        std::string reply;
    };
    // All cases run in order on one Bench, so later ones see earlier state: "[38]=A12345" followed
    // by write reads back A12345, and erase brings the factory value back.
    const Case cases[] = {
        {"?\r", "ZEL Ovra Version 1.3.2 (sim)\r\n"},
        {"[38]?\r", "[38]=OV2024-001234\r\n"},
        {"[38]=A12345\r", "OK\r\n"},
        {"write\r", "OK\r\n"},
        {"[38]?\r", "[38]=A12345\r\n"},
        {"[64]?\r", "NG\r\n"},
        {"T=31,03,07,09,05,03\r", "OK\r\n"},
        {"T=31,02,30,09,05,03\r", "NG\r\n"}, // no 30 February
        {"T=31,3,7\r", "NG\r\n"},
        {"T=xx,03,07,09,05,03\r", "NG\r\n"},
        {"erase\r", "OK\r\n"},
        {"[38]?\r", "[38]=OV2024-001234\r\n"}, // factory table again
        {"frobnicate\r", "ERROR\r\n"},
        {"\r", ""},
        {"?\n\r", "ZEL Ovra Version 1.3.2 (sim)\r\n"}, // a line feed is ignored
    };
    Bench b;
    // The command goes into the failure output.
    for (const Case& c : cases) EXPECT_EQ(b.Send(c.command), c.reply) << c.command;
}

TEST(SimDevice, ClockKeepsTheOffsetThatWasSet) {
    Bench b;
    std::time_t wall = 1900000000;
    // The injected wall clock makes the offset exact: after setting 09:05:03 and moving the wall
    // 65 s on, the device must read 09:06:08.
    b.device.SetWallClock([&] { return wall; });
    ASSERT_EQ(b.Send("T=31,03,07,09,05,03\r"), "OK\r\n");
    wall += 65;
    EXPECT_EQ(b.Send("T?\r"), "2031/03/07 09:06:08\r\n");
}

TEST(SimDevice, DumpsTheWholeTableInOrderThenOk) {
    Bench b;
    std::vector<std::string> lines = Lines(b.Send("rdsetup\r"));
    // 64 slot lines and then OK.
    ASSERT_EQ(lines.size(), 65u);
    const std::vector<std::string> table = b.device.Table();
    for (int k = 0; k < 64; ++k) EXPECT_EQ(lines[k], Item(k, table[k]));
    EXPECT_EQ(lines[64], "OK");
    EXPECT_EQ(table[36], "03-1234-5678");
    EXPECT_EQ(table[37], J("サンプルネット")); // CP932 on the wire
}

TEST(SimDevice, DumpFaultsBreakExactlyWhatTheySay) {
    SimConfig config;
    // dumpBadIndexAt 5 sends slot 5 under the wrong index, and dumpNoOk leaves out the closing OK.
    config.dumpBadIndexAt = 5;
    config.dumpNoOk = true;
    std::vector<std::string> lines = Lines(Bench(config).Send("rdsetup\r"));
    // Without the OK only the 64 slot lines remain.
    ASSERT_EQ(lines.size(), 64u);
    EXPECT_EQ(lines[4].substr(0, 5), "[04]=");
    // Only slot 5's tag is wrong, reading [06]; slot 6 follows with its own tag, so [06] appears
    // twice.
    EXPECT_EQ(lines[5].substr(0, 5), "[06]=");
    EXPECT_EQ(lines[6].substr(0, 5), "[06]=");
}

TEST(SimDevice, BulkWriteConfirmsEachLineStoresAndRestarts) {
    const std::string state = TempPath("state");
    // A leftover file from an earlier run would preload the table.
    std::remove(state.c_str());
    SimConfig config;
    config.statePath = state;
    Bench b(config);

    // wrsetup itself gets no answer; each slot line that follows gets YES.
    EXPECT_EQ(b.Send("wrsetup\r"), "");
    std::vector<std::string> values(64);
    for (int k = 0; k < 64; ++k) {
        // Slot 23 carries '=', a backslash and a CP932 character, to show values are stored byte
        // for byte.
        values[k] = k == 23 ? "pa=ss\\w" + J("ド") : "v" + std::to_string(k);
        // 10 ms per line is enough for the YES.
        EXPECT_EQ(b.Send(Item(k, values[k]) + "\r", 10), "YES\r\n") << k;
    }
    // An empty send only lets 20 s pass, long enough for the final OK and the restart that ends
    // with the idle line.
    std::vector<std::string> after = Lines(b.Send("", 20000));
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.front(), "OK");
    EXPECT_EQ(after.back(), J("RING 待機中・・・"));
    EXPECT_EQ(b.device.Table(), values);

    // A new device on the same state file starts with the written table.
    SimConfig again;
    again.statePath = state;
    // A device built on the same path loads the stored table.
    EXPECT_EQ(SimDevice(again).Table(), values);
    std::remove(state.c_str());
}

TEST(SimDevice, BulkWriteWithAWrongIndexIsRefusedAndAbandoned) {
    Bench b;
    const std::vector<std::string> before = b.device.Table();
    b.Send("wrsetup\r");
    EXPECT_EQ(b.Send(Item(0, "x") + "\r"), "YES\r\n");
    // Index 2 right after 0 skips slot 1: the device answers NG and drops the bulk write, leaving
    // the table as it was.
    EXPECT_EQ(b.Send(Item(2, "y") + "\r"), "NG\r\n");
    EXPECT_EQ(b.Send("?\r"), "ZEL Ovra Version 1.3.2 (sim)\r\n"); // back to commands
    EXPECT_EQ(b.device.Table(), before);
}

TEST(SimDevice, BulkWriteFaultsAtItemK) {
    SimConfig config;
    config.dropYesAt = 3;
    config.noYesFrom = 10;
    Bench b(config);
    b.Send("wrsetup\r");
    for (int k = 0; k < 12; ++k) {
        // Slot 3's YES is dropped, so that line gets no reply at all, and every line from slot 10
        // on gets NG.
        const std::string expected = k == 3 ? "" : k >= 10 ? "NG\r\n" : "YES\r\n";
        EXPECT_EQ(b.Send(Item(k, "v") + "\r"), expected) << k;
    }
}

TEST(SimDevice, FirmwareDownloadSendsOneByteOnlyOnceEveryHundredthLineIsIn) {
    Bench b;
    std::vector<std::string> head = Lines(b.Send("update\r"));
    ASSERT_EQ(head.size(), 4u);
    EXPECT_NE(head[1].find("program"), std::string::npos);
    EXPECT_NE(head[2].find("time:"), std::string::npos);
    EXPECT_NE(head[3].find("download"), std::string::npos);
    EXPECT_EQ(b.Send("@"), "Please send S-Recode.\r\n");

    EXPECT_EQ(b.Send("S00600004844521B\r", 1), "");
    for (int line = 2; line <= 250; ++line) {
        const std::string record = "S1130000000102030405060708090A0B0C0D0E0F64";
        if (line % 100 == 0) {
            // Everything but the CR: the device has not got the line yet.
            EXPECT_EQ(b.Send(record, 1), "");
            EXPECT_EQ(b.Send("\r", 1), ".") << line;
        } else {
            EXPECT_EQ(b.Send(record + "\r", 1), "") << line;
        }
    }
    // The S9 end record finishes the download, after which the device reports completion, resets
    // and comes back idle.
    std::vector<std::string> tail = Lines(b.Send("S9030000FC\r", 20000));
    ASSERT_GE(tail.size(), 3u);
    // Index of the first tail line that holds text, or -1 when none does.
    auto at = [&](const char* text) {
        for (std::size_t i = 0; i < tail.size(); ++i)
            if (tail[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GE(at("Complete"), 0);
    // A missing reset line fails this too, since -1 is never greater.
    EXPECT_GT(at("reset"), at("Complete"));
    EXPECT_EQ(tail.back(), J("RING 待機中・・・"));
    // Received records the '@' as an entry of its own although it came without a CR.
    EXPECT_EQ(b.device.Received().front(), "update");
    EXPECT_EQ(b.device.Received()[1], "@");
}

TEST(SimDevice, TestMailReportsItsResultThenTheIdleLine) {
    // Both results, 0 and 3, give the same shape: the Result line right before the idle line.
    for (int result : {0, 3}) {
        SimConfig config;
        config.mailResult = result;
        std::vector<std::string> lines = Lines(Bench(config).Send("testmail\r"));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 2], "Result:" + std::to_string(result));
        EXPECT_EQ(lines.back(), J("RING 待機中・・・"));
    }
}

TEST(SimDevice, FaxRescueRepliesFromHistoryAndImage) {
    Bench b;
    std::vector<std::string> his = Lines(b.Send("his\r"));
    ASSERT_FALSE(his.empty());
    EXPECT_EQ(his[0], "001,2024/01/31,23:59:59,OK,3,0312345678,(240131235959.tif)");

    const std::string out = b.Send("fileread\r");
    const std::size_t eol = out.find("\r\n");
    ASSERT_NE(eol, std::string::npos);
    // fileread answers with a decimal byte count on its own line, followed by exactly that many
    // image bytes.
    const long length = std::atol(out.substr(0, eol).c_str());
    const std::string image = out.substr(eol + 2);
    EXPECT_EQ(static_cast<long>(image.size()), length);
    // The image starts with the little-endian TIFF header.
    EXPECT_EQ(image.substr(0, 4), std::string("II*\0", 4));

    // ChangeConfig acts on the running device, and the whole answer comes out 100 bytes shorter.
    b.device.ChangeConfig([](SimConfig& c) { c.imageShortBy = 100; });
    const std::string shortOut = b.Send("fileread\r");
    EXPECT_EQ(shortOut.size(), out.size() - 100);

    // After format there is no image, and the history answer is empty.
    EXPECT_NE(b.Send("format\r").find("format OK"), std::string::npos);
    EXPECT_EQ(b.Send("fileread\r"), "file none\r\n");
    EXPECT_EQ(b.Send("his\r"), "");
}

TEST(SimDevice, LogIsTextLinesWithAnOptionalOverlongOne) {
    SimConfig config;
    // 25 ordinary lines plus one line of 300 bytes make 26.
    config.logLines = 25;
    config.logLongLine = 300;
    std::vector<std::string> lines = Lines(Bench(config).Send("logread\r"));
    ASSERT_EQ(lines.size(), 26u);
    int longOnes = 0;
    for (const std::string& line : lines) {
        EXPECT_TRUE(platform::IsValidCp932(line)) << line;
        // The comparison adds 1 for each line of exactly 300 bytes.
        longOnes += line.size() == 300;
    }
    EXPECT_EQ(longOnes, 1);
}

TEST(SimDevice, LineFaultsSplitPadAndZeroBytes) {
    SimConfig config;
    config.splitReplies = true;
    // The reply starts 50 ms late and comes out in three pieces, the last being the lone LF after
    // the CR.
    config.replyDelayMs = 50;
    Bench b(config);
    b.device.Receive("?\r", b.now);
    std::vector<std::string> pieces = b.Pieces(1000);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].back(), '\r');
    EXPECT_EQ(pieces[2], "\n");
    EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], "ZEL Ovra Version 1.3.2 (sim)\r\n");

    SimConfig padded;
    padded.longLine = 98;
    // zeroBytes puts a NUL byte into the reply, as the second byte checked below shows.
    padded.zeroBytes = true;
    const std::string out = Bench(padded).Send("?\r");
    EXPECT_EQ(out.size(), 98u + 1 + 2);
    EXPECT_EQ(out.substr(0, 2), std::string("Z\0", 2));
}

TEST(SimDevice, UnplugStopsOutputAfterNBytes) {
    SimConfig config;
    config.unplugAfter = 10;
    Bench b(config);
    EXPECT_FALSE(b.device.Unplugged());
    // The first ten bytes of the identity reply come out, then the device counts as unplugged and
    // stays silent from then on.
    EXPECT_EQ(b.Send("?\r"), "ZEL Ovra V");
    EXPECT_TRUE(b.device.Unplugged());
    EXPECT_EQ(b.Send("?\r"), "");
}

TEST(SimDevice, IgnoresInputWhileRestartingAndRecordsIt) {
    SimConfig config;
    config.restartMs = 1000;
    Bench b(config);
    // PowerCycle starts a restart of 1000 ms; input during it gets no answer but is still
    // recorded, so Received shows two '?'.
    b.device.PowerCycle(b.now);
    EXPECT_EQ(b.Send("?\r", 100), ""); // still booting
    std::vector<std::string> boot = Lines(b.Send("", 5000));
    ASSERT_FALSE(boot.empty());
    EXPECT_EQ(boot.back(), J("RING 待機中・・・"));
    EXPECT_EQ(b.Send("?\r"), "ZEL Ovra Version 1.3.2 (sim)\r\n");
    EXPECT_EQ(b.device.Received(), (std::vector<std::string>{"?", "?"}));
}

// The habits of devices that differ from the plain simulator, one switch each.

TEST(SimDevice, HoldAfterPromptStopsTakingBytesForAWhileOrForEver) {
    // kSimForever holds input without end and reports the end as UINT64_MAX.
    for (int hold : {1000, kSimForever}) {
        SCOPED_TRACE(hold);
        SimConfig config;
        config.holdAfterPromptMs = hold;
        Bench b(config);
        b.Send("update\r");
        // Before the '@', no hold is in place.
        EXPECT_FALSE(b.device.InputHeldUntil(b.now));
        b.device.Receive("@", b.now);
        const auto until = b.device.InputHeldUntil(b.now);
        ASSERT_TRUE(until.has_value());
        EXPECT_EQ(b.device.TakeOutput(b.now), "Please send S-Recode.\r\n");
        if (hold == kSimForever) {
            EXPECT_EQ(*until, UINT64_MAX);
            EXPECT_TRUE(b.device.InputHeldUntil(b.now + 1000000));
        } else {
            // The hold ends at now + 1000: input is still held at 999 and free again at 1000.
            EXPECT_EQ(*until, b.now + 1000);
            EXPECT_TRUE(b.device.InputHeldUntil(b.now + 999));
            EXPECT_FALSE(b.device.InputHeldUntil(b.now + 1000));
        }
    }
}

TEST(SimDevice, OkRightAfterYesComesInTheSamePiece) {
    SimConfig config;
    config.okRightAfterYes = true;
    Bench b(config);
    b.Send("wrsetup\r");
    // The first 63 slot lines are sent 10 ms apart; the last one is taken out at the very instant
    // it arrives, so the OK must already sit in that first piece.
    for (int k = 0; k < 63; ++k) b.Send(Item(k, "v") + "\r", 10);
    b.device.Receive(Item(63, "v") + "\r", b.now);
    EXPECT_EQ(b.device.TakeOutput(b.now), "YES\r\nOK\r\n");
}

TEST(SimDevice, LogOpenEndSendsTheLastLineWithoutCrLf) {
    SimConfig config;
    config.logLines = 3;
    config.logOpenEnd = true;
    const std::string out = Bench(config).Send("logread\r");
    // The text after the last CR LF is the final line, sent with no line end.
    const std::size_t lastEnd = out.rfind("\r\n");
    ASSERT_NE(lastEnd, std::string::npos);
    EXPECT_EQ(out.substr(lastEnd + 2), J("ログ出力終了"));
}

TEST(SimDevice, SplitOkLineStartsTheOkLineWithTheLineBefore) {
    SimConfig config;
    config.splitOkLine = true;
    Bench b(config);
    b.device.Receive("format\r", b.now);
    std::vector<std::string> pieces = b.Pieces(5000);
    ASSERT_EQ(pieces.size(), 3u);
    // The first part of the OK line rides with the line before it, and the rest comes in a later
    // piece.
    EXPECT_EQ(pieces[1], "Erasing fax data...\r\nformat O");
    EXPECT_EQ(pieces[2], "K\r\n");
}

TEST(SimDevice, NoIdleLineKeepsTalkingAfterARestart) {
    SimConfig config;
    config.noIdleLine = true;
    Bench b(config);
    b.device.PowerCycle(b.now);
    for (int minute = 0; minute < 3; ++minute) {
        // Each minute of virtual time yields at least 200 lines, none of them the idle line, and
        // more output stays scheduled.
        const std::vector<std::string> lines = Lines(b.Send("", 60000));
        EXPECT_GE(lines.size(), 200u);
        for (const std::string& line : lines) EXPECT_EQ(line.find(J("RING 待機中")), std::string::npos) << line;
        EXPECT_TRUE(b.device.NextDue().has_value());
    }
}

TEST(SimDevice, IdleAfterIdentityFollowsTheAnswerToTheQuestionMark) {
    SimConfig config;
    config.idleAfterIdentity = true;
    // The idle line follows the identity within the same answer.
    EXPECT_EQ(Bench(config).Send("?\r"), "ZEL Ovra Version 1.3.2 (sim)\r\n" + J("RING 待機中・・・\r\n"));
}

TEST(SimDevice, ByteFaultsChangeTheChosenAnswerOnly) {
    // Parses one fault spec and fails the test when it does not parse.
    const auto fault = [](SimByteFault::Kind kind, const char* text) {
        const auto f = SimParseByteFault(kind, text);
        EXPECT_TRUE(f.has_value()) << text;
        return f.value_or(SimByteFault{});
    };
    SimConfig config;
    config.splitReplies = true; // positions count across the pieces of a line
    // A spec is a command, an optional #occurrence and a :position. With "[00]=0570001234", #2:7
    // doubles the '7' into "[00]=05770001234", and #3:5 with #3:9 drop two '0's of the original
    // answer, giving "[00]=57001234"; T?:0 drops the first byte of every T? answer.
    config.byteFaults = {fault(SimByteFault::Double, "rdsetup#2:7"), fault(SimByteFault::Drop, "rdsetup#3:5"),
                         fault(SimByteFault::Drop, "rdsetup#3:9"), fault(SimByteFault::Drop, "T?:0")};
    Bench b(config);
    const std::string clean = Item(0, b.device.Table()[0]) + "\r\n"; // "[00]=0570001234"
    ASSERT_EQ(clean.substr(0, 9), "[00]=0570");
    const std::vector<std::string> answers = {b.Send("rdsetup\r"), b.Send("rdsetup\r"), b.Send("rdsetup\r"),
                                              b.Send("rdsetup\r")};
    EXPECT_EQ(answers[0].substr(0, clean.size()), clean);
    EXPECT_EQ(answers[1].substr(0, clean.size() + 1), "[00]=05770001234\r\n");
    EXPECT_EQ(answers[2].substr(0, clean.size() - 2), "[00]=57001234\r\n");
    // The fourth rdsetup has no fault and matches the first.
    EXPECT_EQ(answers[3], answers[0]);
    EXPECT_EQ(answers[1].size(), answers[0].size() + 1);
    EXPECT_EQ(answers[2].size(), answers[0].size() - 2);
    // Without #N every answer: the clock loses its first digit each time.
    EXPECT_EQ(b.Send("T?\r").substr(0, 3), "026");
    EXPECT_EQ(b.Send("T?\r").substr(0, 3), "026");
    // Other commands are left alone.
    EXPECT_EQ(b.Send("?\r"), "ZEL Ovra Version 1.3.2 (sim)\r\n");

    // These lack a command or position, have an empty, zero or non-numeric part, or a negative
    // position.
    for (const char* bad : {"rdsetup", "rdsetup:", ":5", "rdsetup:x", "rdsetup#:5", "rdsetup#0:5", "#2:5",
                            "rdsetup:-1"})
        EXPECT_FALSE(SimParseByteFault(SimByteFault::Drop, bad).has_value()) << bad;
    // The command itself may contain brackets and '?'.
    const auto item = SimParseByteFault(SimByteFault::Drop, "[38]?#2:6");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->command, "[38]?");
    EXPECT_EQ(item->occurrence, 2);
    EXPECT_EQ(item->position, 6);
}

TEST(SimDevice, DevicesThatDoNotTakeWhatTheyConfirm) {
    SimConfig config;
    // keepSlot 15 confirms the write of slot 15 but keeps its old value.
    config.keepSlot = 15;
    config.restartMs = 10;
    Bench b(config);
    const std::string before = b.device.Table()[15];
    std::string write = "wrsetup\r";
    // One send carries the whole bulk write, with every slot unchanged except 15.
    for (int k = 0; k < 64; ++k) write += Item(k, k == 15 ? "5" : b.device.Table()[k]) + "\r";
    const std::string out = b.Send(write);
    EXPECT_NE(out.find("OK\r\n"), std::string::npos);
    EXPECT_EQ(b.device.Table()[15], before);
    // A single write of the slot is confirmed and committed, and not kept either.
    b.device.ChangeConfig([](SimConfig& c) { c.keepSlot = 38; });
    EXPECT_EQ(b.Send("[38]=NEW\r"), "OK\r\n");
    EXPECT_EQ(b.Send("write\r"), "OK\r\n");
    EXPECT_EQ(b.Send("[38]?\r"), "[38]=OV2024-001234\r\n");

    // A clock an hour ahead that takes no setting.
    SimConfig clockConfig;
    // clockOffsetS puts the shown time an hour ahead, and ignoreClockSet answers T= with OK but
    // keeps that offset.
    clockConfig.clockOffsetS = 3600;
    clockConfig.ignoreClockSet = true;
    Bench c(clockConfig);
    std::time_t wall = 1900000000; // 2030-03-17 17:46:40 UTC
    c.device.SetWallClock([&] { return wall; });
    std::tm local{};
    // The T= line is built from local time, as the PC would send it.
    localtime_r(&wall, &local);
    char now[80];
    std::snprintf(now, sizeof now, "T=%02d,%02d,%02d,%02d,%02d,%02d", local.tm_year % 100, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_EQ(c.Send(std::string(now) + "\r"), "OK\r\n");
    const std::string clock = c.Send("T?\r");
    // The expected reading is that local time one hour later, normalised through timegm and gmtime
    // so that an hour past 23 rolls into the next day.
    local.tm_hour += 1;
    std::time_t ahead = timegm(&local);
    std::tm shown{};
    gmtime_r(&ahead, &shown);
    char expected[80];
    std::snprintf(expected, sizeof expected, "%04d/%02d/%02d %02d:%02d:%02d\r\n", shown.tm_year + 1900,
                  shown.tm_mon + 1, shown.tm_mday, shown.tm_hour, shown.tm_min, shown.tm_sec);
    EXPECT_EQ(clock, expected);
}

TEST(SimDevice, RefusedFileReadAnswersNg) {
    SimConfig config;
    config.refuseFileRead = true;
    // With refuseFileRead the image request gets NG alone.
    EXPECT_EQ(Bench(config).Send("fileread\r"), "NG\r\n");
}
