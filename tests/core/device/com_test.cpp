// The serial port's reads and writes on a scripted line and a virtual clock.
#include <functional>
#include <vector>

#include "tests/core/device/device_test.h"

namespace {

using ComTest = DeviceTest;

TEST_F(ComTest, OpenFailuresShowNothingAndLeaveThePortClosed) {
    com.Close();
    com.Close(); // closing a closed port does nothing
    ports.Refuse("COM2", platform::OpenError::Busy);
    EXPECT_FALSE(com.Open("COM2"));
    EXPECT_EQ(com.LastOpenError(), platform::OpenError::Busy);
    EXPECT_FALSE(com.Open("COM9"));
    EXPECT_EQ(com.LastOpenError(), platform::OpenError::Missing);
    EXPECT_FALSE(com.IsOpen());
    EXPECT_TRUE(ui.events.empty());

    // A failed open does not spoil the next one.
    EXPECT_TRUE(com.Open("COM1"));
    EXPECT_TRUE(line.IsOpen());
    com.Close();
    EXPECT_FALSE(line.IsOpen());
}

TEST_F(ComTest, RefusedTimeoutsAreReportedAndConfigurationGoesOn) {
    line.configureResult = false;
    EXPECT_TRUE(com.Configure());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("タイムアウトの設定エラー")});
    EXPECT_EQ(line.configureCalls, 1);
}

TEST_F(ComTest, WriteStringSendsAtMost300BytesAndNeverCuts) {
    EXPECT_TRUE(com.WriteString(Repeat('a', 300)));
    EXPECT_FALSE(com.WriteString(Repeat('b', 301)));
    ASSERT_EQ(line.Writes().size(), 1u);
    EXPECT_EQ(line.Writes()[0], Repeat('a', 300));
}

// A device that holds the line (busy, flow control) is waited for, up to a
// few seconds for the whole text; a text it never takes is not sent at all.
TEST_F(ComTest, WriteStringWaitsForAHeldLineAndSendsWholeOrNothing) {
    struct Case {
        std::uint64_t hold;
        bool sent;
        std::uint64_t waited;
    };
    const Case cases[] = {
        {800, true, 800},
        {4900, true, 4900},
        {5100, false, CCom::kWriteWaitMs},
        {ScriptedLine::kForever, false, CCom::kWriteWaitMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        line.ClearWritten();
        line.HoldAfterWrites(1, c.hold);
        ASSERT_TRUE(com.WriteString("first\r"));
        const std::uint64_t start = clock.Now();
        EXPECT_EQ(com.WriteString("S1130000285F245F\r"), c.sent);
        EXPECT_EQ(Since(start), c.waited);
        EXPECT_EQ(line.Written(), c.sent ? "first\rS1130000285F245F\r" : "first\r");
        clock.Advance(10000); // let go of the line for the next case
    }
}

TEST_F(ComTest, ReadQueuedDropsAZeroByteAlone) {
    line.At(0, std::string("AB\0CD\r\n", 7));
    std::string out;
    EXPECT_TRUE(com.ReadQueued(out));
    EXPECT_EQ(out, "ABCD\r\n");
    EXPECT_FALSE(com.ReadQueued(out));
}

TEST_F(ComTest, ReadAvailableAndReadCharStopAtAZeroByte) {
    std::string out = "before";
    EXPECT_FALSE(com.ReadAvailable(out));
    EXPECT_EQ(out, "before");

    line.At(0, std::string("AB\0CD", 5));
    EXPECT_TRUE(com.ReadAvailable(out));
    EXPECT_EQ(out, "AB");
    EXPECT_EQ(line.Queued(), 0u); // the bytes after the zero are read and dropped

    line.At(0, std::string("\0X", 2));
    EXPECT_TRUE(com.ReadChar(out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(com.ReadChar(out));
    EXPECT_EQ(out, "X");
    EXPECT_FALSE(com.ReadChar(out));
}

TEST_F(ComTest, PurgeDiscardsOneReadOf2047Bytes) {
    EXPECT_FALSE(com.Purge());
    line.At(0, Repeat('x', 3000));
    EXPECT_TRUE(com.Purge());
    EXPECT_EQ(line.Queued(), 3000u - 2047u);
}

// --- ReadUntil ---

TEST_F(ComTest, ReadUntilAppliesTheLengthLimitWithTheTerminator) {
    struct Case {
        std::size_t chars;
        bool ok;
    } cases[] = {{0, true}, {97, true}, {98, false}};
    for (const auto& c : cases) {
        line.At(clock.Now(), Repeat('x', c.chars) + "\r\n");
        std::string out;
        EXPECT_EQ(com.ReadUntil(out, "\r\n", 99, 100), c.ok) << c.chars;
        if (c.ok) {
            EXPECT_EQ(out, Repeat('x', c.chars));
        }
        com.Purge();
    }
}

TEST_F(ComTest, ReadUntilDropsZeroBytesAndFindsAnEmptyTerminatorAtOnce) {
    line.At(0, std::string("a\0b\r\n", 5));
    std::string out;
    EXPECT_TRUE(com.ReadUntil(out, "\r\n", 99, 10));
    EXPECT_EQ(out, "ab");

    line.At(0, "zz");
    EXPECT_TRUE(com.ReadUntil(out, "", 99, 10));
    EXPECT_EQ(out, "");
    EXPECT_EQ(line.Queued(), 2u);
}

TEST_F(ComTest, ReadUntilSilenceCostsTheWholeBudgetOfOneMillisecondPolls) {
    std::string out;
    EXPECT_FALSE(com.ReadUntil(out, "\r\n", 99, 500));
    EXPECT_EQ(clock.Now(), 501u); // 501 empty polls, each after 1 ms
}

TEST_F(ComTest, ReadUntilASteadyTrickleNeverTimesOut) {
    // One byte per millisecond: every poll finds one, so even a budget of 0
    // is never touched until the length limit ends the text.
    line.At(1, Repeat('x', 3000), {1, 1});
    std::string out;
    EXPECT_FALSE(com.ReadUntil(out, "\r\n", 2000, 0));
    EXPECT_EQ(out.size(), 2001u);

    // One byte every 3 ms with a budget of 500: the length limit of a reply
    // line comes first.
    com.Purge();
    line.After(3, Repeat('y', 200), {1, 3});
    EXPECT_FALSE(com.ReadUntil(out, "\r\n", 99, 500));
    EXPECT_EQ(out.size(), 100u);
}

TEST_F(ComTest, ReadUntilWaitsOutSilenceWithoutWakingEveryMillisecond) {
    // A reply wait on a silent device costs no processor time: long waits,
    // not a wake-up per empty poll. (It wakes once per kStopCheckMs to see
    // whether the user has asked to stop.)
    std::string out;
    EXPECT_FALSE(com.ReadUntil(out, "\r\n", 99, 5000));
    EXPECT_EQ(clock.Now(), 5001u);
    EXPECT_LE(line.waitCalls, 5001 / CCom::kStopCheckMs + 2);
}

TEST_F(ComTest, ReadUntilDoesNotRestoreTheBudgetWhenBytesArrive) {
    // Bytes 10 ms apart: 9 empty polls before each; a budget of 25 lasts
    // for two bytes and fails on the 26th empty poll.
    line.At(10, "abcdef", {1, 10});
    std::string out;
    EXPECT_FALSE(com.ReadUntil(out, "\r\n", 99, 25));
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(clock.Now(), 28u);
}

TEST_F(ComTest, ReadUntilDoesNotWaitWhileBytesAreQueued) {
    line.At(0, Repeat('x', 90) + "\r\n");
    std::string out;
    EXPECT_TRUE(com.ReadUntil(out, "\r\n", 99, 5));
    EXPECT_EQ(clock.Now(), 0u);
}

// --- ReadLines ---

std::string Lines(int count, const std::string& text = "[00]=v") {
    std::string s;
    for (int i = 0; i < count; ++i) s += text + "\r\n";
    return s;
}

TEST_F(ComTest, ReadLinesEndsAsSoonAsTheCountReaches65) {
    line.At(0, Lines(65), {100, 5});
    line.At(10000, "late\r\n");
    EXPECT_TRUE(com.ReadLines());
    EXPECT_EQ(com.m_lineCount, 65);
    EXPECT_EQ(com.m_lines[kItemCount], "[00]=v");
    EXPECT_LT(clock.Now(), 100u); // chunks are taken as they come, not every 200 ms
}

TEST_F(ComTest, ReadLinesFailsOnThe11thEmptyPollEvenWithLinesBetween) {
    // A line every 250 ms: one empty 200 ms poll between lines, never restored.
    for (int k = 0; k < 65; ++k) line.At(250u * k, "[00]=v\r\n");
    EXPECT_FALSE(com.ReadLines());
    EXPECT_EQ(com.m_lineCount, 11);
    EXPECT_EQ(clock.Now(), 2700u);
}

TEST_F(ComTest, ReadLinesKeepsALateLineFeedAtTheStartOfTheNextLine) {
    line.At(0, "[01]=a\r");
    line.At(10, "\n[02]=b\r\n");
    EXPECT_FALSE(com.ReadLines());
    ASSERT_EQ(com.m_lineCount, 2);
    EXPECT_EQ(com.m_lines[0], "[01]=a");
    EXPECT_EQ(com.m_lines[1], "\n[02]=b");
}

// A zero byte inside a chunk is dropped alone: the rest of the chunk, line
// ends included, still makes lines.
TEST_F(ComTest, ReadLinesDropsZeroBytesAlone) {
    std::string dump;
    for (int k = 0; k < 64; ++k) dump += std::string("[\0", 2) + "00]=v\r\n";
    line.At(0, dump + std::string("O\0K\r\n", 5));
    EXPECT_TRUE(com.ReadLines());
    EXPECT_EQ(com.m_lineCount, 65);
    EXPECT_EQ(com.m_lines[0], "[00]=v");
    EXPECT_EQ(com.m_lines[63], "[00]=v");
    EXPECT_EQ(com.m_lines[64], "OK");
}

TEST_F(ComTest, ReadLinesNeverStoresPastItsCapacity) {
    line.At(0, Lines(127, "")); // 127 empty lines in one 254-byte chunk
    EXPECT_TRUE(com.ReadLines());
    EXPECT_EQ(com.m_lineCount, CCom::kLineCount);
}

TEST_F(ComTest, ReadLinesGivesUpOnADeviceThatStreamsWithoutEverEndingALine) {
    // 1 KB every 10 ms and never a CR: no empty poll would ever come.
    for (int k = 0; k < 200; ++k) line.At(10u * k, std::string(1024, 'x'));
    EXPECT_FALSE(com.ReadLines());
    EXPECT_EQ(com.m_lineCount, 0);
    EXPECT_LT(clock.Now(), 1000u);
}

// --- ReadLineCrLf and ReadBlock ---

TEST_F(ComTest, ReadLineCrLf) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int length;
        std::string buffer;    // the bytes delivered before the zero
        std::uint64_t elapsed; // virtual ms
    } cases[] = {
        {"line", "OK\r\nNEXT", true, 3, "OK\r\n", 0},
        {"long", Repeat('x', 300), true, 256, Repeat('x', 257), 0},
        {"silence", Repeat('y', 10), false, 10, Repeat('y', 10), 1000},
        {"CR alone", "a\rb\r\n", true, 4, "a\rb\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        com.Purge();
        line.At(clock.Now(), c.bytes);
        const std::uint64_t start = clock.Now();
        char buffer[CCom::kLineBufferSize];
        int length = -1;
        EXPECT_EQ(com.ReadLineCrLf(buffer, length), c.ok);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::string(buffer, c.buffer.size() + 1), c.buffer + '\0');
        EXPECT_EQ(Since(start), c.elapsed);
    }
}

TEST_F(ComTest, ReadLineCrLfWaitsUpToASecondForEachByte) {
    line.At(900, "A");
    line.At(1800, "\r");
    line.At(2700, "\n");
    char buffer[CCom::kLineBufferSize];
    int length = 0;
    EXPECT_TRUE(com.ReadLineCrLf(buffer, length));
    EXPECT_EQ(length, 2);
    EXPECT_LE(line.waitCalls, 2700 / CCom::kStopCheckMs + 3); // waits (one per stop check), not polls in a loop
}

// The log reader takes what is queued in one read, not a read per byte;
// the bytes beyond its line stay waiting for whatever reads next.
TEST_F(ComTest, ReadLineCrLfLeavesTheBytesBeyondItsLineToEveryLaterRead) {
    struct Case {
        const char* name;
        std::function<std::string(CCom&)> next;
        std::string got;
    } cases[] = {
        {"ReadAvailable",
         [](CCom& c) {
             std::string s;
             c.ReadAvailable(s);
             return s;
         },
         "A\r\nrest"},
        {"ReadChar",
         [](CCom& c) {
             std::string s;
             c.ReadChar(s);
             return s;
         },
         "A"},
        {"ReadUntil",
         [](CCom& c) {
             std::string s;
             c.ReadUntil(s, "\r\n", 99, 10);
             return s;
         },
         "A"},
        {"ReadBlock",
         [](CCom& c) {
             char block[CCom::kBlockSize];
             const int n = c.ReadBlock(block);
             return n > 0 ? std::string(block, static_cast<std::size_t>(n)) : std::string();
         },
         "A\r\nrest"},
        {"ReadLineCrLf",
         [](CCom& c) {
             char buffer[CCom::kLineBufferSize];
             int length = 0;
             c.ReadLineCrLf(buffer, length);
             return std::string(buffer);
         },
         "A\r\n"},
        {"Purge",
         [](CCom& c) {
             std::string s;
             c.Purge();
             c.ReadAvailable(s);
             return s;
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        com.Purge();
        line.At(clock.Now(), "L1\r\nA\r\nrest");
        char buffer[CCom::kLineBufferSize];
        int length = 0;
        ASSERT_TRUE(com.ReadLineCrLf(buffer, length));
        EXPECT_EQ(std::string(buffer), "L1\r\n");
        EXPECT_EQ(c.next(com), c.got);
    }

    // Forty lines queued at once: a few reads, not one per byte.
    com.Purge();
    std::string log;
    for (int i = 0; i < 40; ++i) log += "2024/01/31 23:59:59 event " + std::to_string(i) + "\r\n";
    line.At(clock.Now(), log);
    const int readsBefore = line.readCalls;
    std::string got;
    char buffer[CCom::kLineBufferSize];
    int length = 0;
    while (com.ReadLineCrLf(buffer, length)) got += buffer;
    EXPECT_EQ(got, log);
    EXPECT_LE(line.readCalls - readsBefore, 3);
}

TEST_F(ComTest, ReadBlock) {
    char buffer[CCom::kBlockSize];
    EXPECT_EQ(com.ReadBlock(buffer), -1); // silence
    EXPECT_EQ(clock.Now(), 1000u);

    line.At(clock.Now(), Repeat('b', 1500));
    EXPECT_EQ(com.ReadBlock(buffer), 1024);
    EXPECT_EQ(line.Queued(), 476u);
    EXPECT_EQ(com.ReadBlock(buffer), 476); // after a second of silence

    line.At(clock.Now() + 500, std::string("\0\r\n", 3));
    EXPECT_EQ(com.ReadBlock(buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), std::string("\0\r\n", 3)); // raw bytes
}

// --- an unplugged device and a closed port ---

TEST_F(ComTest, AnUnpluggedDeviceEndsEveryReadAtOnceAndClosesThePort) {
    struct Case {
        const char* name;
        std::uint64_t unplugAt;          // in the middle of a waiting read, or before a poll
        std::function<bool(CCom&)> read; // true when the read reported failure
    } cases[] = {
        {"ReadUntil", 50,
         [](CCom& c) {
             std::string s;
             return !c.ReadUntil(s, "\r\n", 99, 100000);
         }},
        {"ReadLines", 50, [](CCom& c) { return !c.ReadLines(); }},
        {"ReadLineCrLf", 50,
         [](CCom& c) {
             char b[CCom::kLineBufferSize];
             int n;
             return !c.ReadLineCrLf(b, n);
         }},
        // The bytes that came before the unplug are delivered; the next read fails.
        {"ReadBlock", 50,
         [](CCom& c) {
             char b[CCom::kBlockSize];
             return c.ReadBlock(b) == 18 && c.ReadBlock(b) == -1;
         }},
        {"ReadAvailable", 0,
         [](CCom& c) {
             std::string s;
             return !c.ReadAvailable(s);
         }},
        {"ReadChar", 0,
         [](CCom& c) {
             std::string s;
             return !c.ReadChar(s);
         }},
        {"Purge", 0, [](CCom& c) { return !c.Purge(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock vclock;
        ScriptedLine device(vclock);
        ScriptedPorts scripted;
        scripted.Add("COM1", device);
        CCom port;
        port.SetClock(vclock);
        port.SetPortOpener(scripted);
        ASSERT_TRUE(port.Open("COM1"));
        device.At(0, "[00]=partial line ");
        device.UnplugAt(c.unplugAt);
        EXPECT_TRUE(c.read(port));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(vclock.Now(), c.unplugAt);
    }
}

TEST_F(ComTest, EveryOperationOnAClosedPortFailsAtOnce) {
    com.Close();
    std::string out = "kept";
    char buffer[CCom::kBlockSize];
    char lineBuffer[CCom::kLineBufferSize];
    int length = 0;
    EXPECT_FALSE(com.Configure());
    EXPECT_FALSE(com.WriteString("?\r"));
    EXPECT_FALSE(com.ReadAvailable(out));
    EXPECT_FALSE(com.ReadChar(out));
    EXPECT_FALSE(com.Purge());
    EXPECT_FALSE(com.ReadUntil(out, "\r\n", 99, 1000));
    EXPECT_FALSE(com.ReadLines());
    EXPECT_FALSE(com.ReadLineCrLf(lineBuffer, length));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(com.ReadBlock(buffer), -1);
    EXPECT_EQ(clock.Now(), 0u);
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_TRUE(ui.events.empty());
}

} // namespace
