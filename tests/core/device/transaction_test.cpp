// Command transaction, reply waits and device discovery.
#include <memory>
#include <vector>

#include "tests/core/device/device_test.h"

namespace {

using TransactionTest = DeviceTest;

TEST_F(TransactionTest, TransactPurgesSendsTheCommandWithCrAndReturnsTheLine) {
    line.At(0, "stale\r\n");
    line.Reply("ZEL Ovra\r\n", 40);
    EXPECT_EQ(com.Transact("?", 5), "ZEL Ovra");
    EXPECT_EQ(line.Written(), "?\r");
}

TEST_F(TransactionTest, TransactWithAnEmptyCommandSendsNothingAndTakesTheNextLine) {
    line.At(0, "first\r\nsecond\r\n");
    EXPECT_EQ(com.Transact("", 5), "first");
    EXPECT_EQ(com.Transact("", 5), "second");
    EXPECT_TRUE(line.Writes().empty());
}

TEST_F(TransactionTest, TransactGivesAnEmptyTextForEveryBadReply) {
    struct Case {
        const char* name;
        std::string reply;
        std::string expected;
    } cases[] = {
        {"97 characters", Repeat('a', 97) + "\r\n", Repeat('a', 97)},
        {"98 characters", Repeat('a', 98) + "\r\n", ""},
        {"empty line", "\r\n", ""},
        {"no line end", "OK", ""},
        {"silence", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line.Reply(c.reply);
        EXPECT_EQ(com.Transact("?", 5), c.expected);
    }
}

TEST_F(TransactionTest, ATimeoutUnitIsOneHundredEmptyPolls) {
    EXPECT_EQ(com.Transact("?", 5), "");
    EXPECT_EQ(clock.Now(), 501u);
}

TEST_F(TransactionTest, ACommandTooLongForOneWriteIsNotSentAndNotAwaited) {
    EXPECT_EQ(com.Transact(Repeat('c', 300), 20), "");
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(clock.Now(), 0u);
    EXPECT_EQ(com.Transact(Repeat('c', 299), 1), "");
    EXPECT_EQ(line.Written(), Repeat('c', 299) + "\r");
}

TEST_F(TransactionTest, WaitForLineSkipsOtherLinesAndEchoesThem) {
    const std::string ring = J("RING 待機中・・・");
    line.At(1000, "booting\r\n");
    line.At(3000, "init\r\n" + J("> RING 待機中・・・ <") + "\r\n");
    EXPECT_TRUE(com.WaitForLine(ring, 100, true));
    EXPECT_EQ(ui.ProgressTexts(),
              (std::vector<std::string>{J("bootingを受信。"), J("initを受信。"), J("> RING 待機中・・・ <を受信。")}));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(TransactionTest, WaitForLineFailsWhenNoLineCompletesInTime) {
    line.At(0, "partial");
    EXPECT_FALSE(com.WaitForLine("RING", 100, false));
    EXPECT_EQ(clock.Now(), 10001u);
    EXPECT_TRUE(ui.events.empty());
}

// A device that keeps talking without ever sending the awaited line (a
// restart that never ends) holds the wait for 60 s in all, not for ever.
TEST_F(TransactionTest, WaitForLineEndsAfterSixtySecondsOfOtherLines) {
    for (int k = 1; k <= 1000; ++k) line.At(250u * k, "System check " + std::to_string(k) + "\r\n");
    EXPECT_FALSE(com.WaitForLine(J("RING 待機中・・・"), 100, true));
    EXPECT_GE(clock.Now(), 60000u);
    EXPECT_LT(clock.Now(), 60500u);
    line.At(clock.Now(), J("RING 待機中・・・\r\n")); // a late idle line still ends a new wait at once
    EXPECT_TRUE(com.WaitForLine(J("RING 待機中・・・"), 100, false));
}

// A command the device never takes is given up after the write's wait: no
// reply is waited for on top of it.
TEST_F(TransactionTest, ACommandTheDeviceDoesNotTakeIsNotAwaited) {
    line.HoldAfterWrites(1, ScriptedLine::kForever);
    EXPECT_EQ(com.Transact("?", 1), ""); // the first goes out, its reply never comes
    const auto start = clock.Now();
    EXPECT_EQ(com.Transact("T?", 50), "");
    EXPECT_EQ(Since(start), static_cast<std::uint64_t>(CCom::kWriteWaitMs));
    EXPECT_EQ(line.Written(), "?\r");
}

TEST_F(TransactionTest, ExpectReplyMatchesByContainment) {
    const std::string ctx = J("一括書き込み");
    struct Case {
        const char* name;
        std::string reply;
        bool ok;
        std::string progress;
    } cases[] = {
        {"YES.", "YES.\r\n", true, ""},
        {"empty", "\r\n", false, ctx + J("にて応答(YES)が空。")},
        {"other", "NO\r\n", false, ctx + J("にて応答YESが返らず。")},
        {"silence", "", false, ctx + J("にて応答(YES)がタイムアウト。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.events.clear();
        line.At(clock.Now(), c.reply);
        EXPECT_EQ(com.ExpectReply(ctx, "YES", 5), c.ok);
        EXPECT_EQ(ui.ProgressTexts(), c.ok ? std::vector<std::string>{} : std::vector<std::string>{c.progress});
        EXPECT_TRUE(com.IsOpen());
    }
    EXPECT_TRUE(line.Writes().empty());
}

// --- discovery ---

class DiscoveryTest : public ::testing::Test {
protected:
    DiscoveryTest() {
        com.SetPortOpener(ports);
        com.SetClock(clock);
        com.SetUserInterface(ui);
        device.Device([](const std::string& cmd) { return cmd == "?" ? std::string("Ovra ZEL v1.3\r\n") : ""; });
    }
    VirtualClock clock;
    ScriptedLine device{clock};
    ScriptedLine other{clock};
    ScriptedPorts ports;
    RecordingUi ui;
    CZelCom com;
};

TEST_F(DiscoveryTest, FindsTheDeviceOnCom7) {
    ports.Add("COM7", device, "/dev/ttyACM0");
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(com.m_portName, "COM7");
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.configureCalls, 1);
    EXPECT_EQ(device.Written(), "?\r");
    EXPECT_TRUE(ui.Boxes().empty());
    // Every number is searched, in port order, then the device is named.
    std::vector<std::string> expected;
    for (int n = 1; n <= 99; ++n) expected.push_back(J("COM") + std::to_string(n) + J("にてOvra検索中・・・"));
    expected.push_back(J("COM7にてOvraを確認。"));
    EXPECT_EQ(ui.ProgressTexts(), expected);
}

TEST_F(DiscoveryTest, ClosesAndSkipsAPortWhoseAnswerLacksZel) {
    other.Device([](const std::string&) { return std::string("OK modem\r\n"); });
    ports.Add("COM3", other);
    ports.Add("COM7", device);
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(com.m_portName, "COM7");
    EXPECT_EQ(other.Written(), "?\r");
    EXPECT_FALSE(other.IsOpen()); // free for other programs again
}

TEST_F(DiscoveryTest, NoDeviceGivesOneMessageAndNoOpenPort) {
    ports.Add("COM3", other); // silent: costs 5 units
    ports.Refuse("COM5", platform::OpenError::Missing);
    ports.Refuse("COM6", platform::OpenError::Other);
    EXPECT_FALSE(com.Connect());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("Ovraに接続できません。")});
    EXPECT_FALSE(com.IsOpen());
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(com.m_portName, "");
    EXPECT_EQ(clock.Now(), 501u);
    EXPECT_EQ(ports.requested.size(), 99u);
    EXPECT_EQ(ports.requested.back(), "COM99");
}

TEST_F(DiscoveryTest, NamesTheRefusedPortsWithWhy) {
    ports.Refuse("COM3", platform::OpenError::PermissionDenied, "/dev/ttyACM0");
    ports.Refuse("COM4", platform::OpenError::Busy, "/dev/ttyACM1");
    ports.Refuse("COM5", platform::OpenError::PermissionDenied, "/dev/ttyUSB0");
    ports.Refuse("COM6", platform::OpenError::NotTerminal, "/home/u/notes.txt");
    EXPECT_FALSE(com.Connect());
    EXPECT_EQ(ui.Boxes(),
              std::vector<std::string>{
                  J("Ovraに接続できません。\r\nCOM3 (/dev/ttyACM0)、COM5 (/dev/ttyUSB0) を開く権限がありません。"
                    "デバイスを所有するグループ（例: dialout）にユーザーを追加してください。"
                    "\r\nCOM4 (/dev/ttyACM1) は他のプログラムが使用中です。"
                    "\r\nCOM6 (/home/u/notes.txt) はシリアルポート（端末）ではないため、開きませんでした。")});

    // Found elsewhere: a refused port is not worth a word.
    ui.events.clear();
    ports.Add("COM9", device);
    EXPECT_TRUE(com.Connect());
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(DiscoveryTest, ANamedPortThatIsNotThereIsMissingNotANonTerminal) {
    // COM3 is named (its path known), COM5 is only one of the 99 names tried.
    ports.Refuse("COM3", platform::OpenError::Missing, "/dev/ttyUSB7");
    ports.Refuse("COM5", platform::OpenError::Missing);
    EXPECT_FALSE(com.Connect());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("Ovraに接続できません。\r\nCOM3 (/dev/ttyUSB7) が見つかりません。")});

    // Named by the user, a port without a path is missing too.
    ui.events.clear();
    com.SetOnlyPort("COM5");
    EXPECT_FALSE(com.Connect());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("Ovraに接続できません。\r\nCOM5 が見つかりません。")});
}

TEST_F(DiscoveryTest, ASecondOperationClosesThePortAndFindsTheDeviceAgain) {
    ports.Add("COM2", device);
    ASSERT_TRUE(com.Connect());
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(device.OpenCount(), 2);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(com.m_portName, "COM2");
}

TEST_F(DiscoveryTest, OnlyPortProbesThatPortAlone) {
    ports.Add("COM7", device, "/dev/ttyACM0");
    com.SetOnlyPort("/dev/ttyACM0");
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(ports.requested, std::vector<std::string>{"/dev/ttyACM0"});

    com.SetOnlyPort("COM8");
    EXPECT_FALSE(com.Connect());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("Ovraに接続できません。\r\nCOM8 が見つかりません。")});
}

TEST_F(DiscoveryTest, TheDeviceCopyStaysReadOnlyWhileTheSameDeviceIsFoundAgain) {
    const auto answersZel = [](const std::string& cmd) { return cmd == "?" ? std::string("ZEL\r\n") : ""; };
    ports.Add("COM2", device);
    ASSERT_TRUE(com.Connect());
    com.m_bValuesRead = true; // as after a bulk read
    ASSERT_TRUE(com.Connect());
    EXPECT_TRUE(com.m_bValuesRead);

    // A device that went away may come back as another one.
    device.Unplug();
    EXPECT_EQ(com.Transact("?", 5), "");
    ScriptedLine replacement{clock};
    replacement.Device(answersZel);
    ports.Add("COM2", replacement);
    ASSERT_TRUE(com.Connect());
    EXPECT_FALSE(com.m_bValuesRead);

    // Found on another port: another device, as far as anyone knows.
    com.m_bValuesRead = true;
    other.Device(answersZel);
    ports.Add("COM1", other);
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(com.m_portName, "COM1");
    EXPECT_FALSE(com.m_bValuesRead);
}

// All ports are asked at once, each with its own 5 units (501 empty 1 ms
// polls); the result is the one asking them in turn would give.
TEST_F(DiscoveryTest, AllPortsAtOnceTheLowestDeviceWinsInOneProbeTime) {
    struct Port {
        int number;
        std::string reply;    // the answer to "?" ("": silent)
        unsigned delayMs = 0; // after the "?"
        LinePace pace = {};
        std::uint64_t goneAt = UINT64_MAX;
        std::uint64_t holdMs = 0; // the port holds its output from the start (another device's flow control)
    };
    struct Case {
        const char* what;
        std::vector<Port> ports;
        std::string found; // "": not found
        std::uint64_t ms;  // virtual time discovery took
    };
    const std::string zel = "Ovra ZEL v1.3\r\n";
    const Case cases[] = {
        {"three silent ports below the device", {{1, ""}, {2, ""}, {3, ""}, {5, zel}}, "COM5", 501},
        {"four silent ports and no device", {{1, ""}, {2, ""}, {3, ""}, {4, ""}}, "", 501},
        {"a late device below a quick one", {{2, zel, 400}, {5, zel}}, "COM2", 400},
        {"the lowest port answers: the others are not awaited", {{1, zel, 20}, {3, ""}}, "COM1", 20},
        {"an answer at the end of its own limit", {{1, ""}, {2, zel, 501}}, "COM2", 501},
        {"an answer after its limit", {{1, ""}, {2, zel, 502}}, "", 501},
        {"an answer without ZEL below the device", {{1, "OK modem\r\n"}, {4, zel, 10}}, "COM4", 10},
        {"a port that goes away below the device", {{1, "", 0, {}, 100}, {3, zel}}, "COM3", 100},
        // 101 polls before each byte: 404 after four bytes, the fifth too late.
        {"a trickle that spends its budget", {{1, "ZEL\r\n", 102, {1, 102}}, {3, zel}}, "COM3", 505},
        {"a trickle within its budget", {{1, "ZEL\r\n", 100, {1, 100}}, {3, zel}}, "COM1", 500},
        // The "?" it does not take within one unit rules it out at once.
        {"a port below the device that never takes its question",
         {{1, "", 0, {}, UINT64_MAX, ScriptedLine::kForever}, {3, zel}},
         "COM3",
         100},
        {"a device that takes its question late, within one unit", {{2, zel, 0, {}, UINT64_MAX, 80}}, "COM2", 80},
    };
    // The ports of a case on a clock of their own, and a device object.
    struct Machine {
        explicit Machine(const std::vector<Port>& ports) {
            for (const Port& p : ports) {
                lines.push_back(std::make_unique<ScriptedLine>(time));
                if (!p.reply.empty()) lines.back()->Reply(p.reply, p.delayMs, p.pace);
                lines.back()->UnplugAt(p.goneAt);
                if (p.holdMs) lines.back()->HoldFor(p.holdMs);
                system.Add("COM" + std::to_string(p.number), *lines.back());
            }
            finder.SetPortOpener(system);
            finder.SetClock(time);
            finder.SetUserInterface(seen);
        }
        VirtualClock time;
        ScriptedPorts system;
        RecordingUi seen;
        std::vector<std::unique_ptr<ScriptedLine>> lines;
        CZelCom finder;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same ports asked one after another.
        Machine inTurn(c.ports);
        std::string first;
        for (int n = 1; n <= 99 && first.empty(); ++n)
            if (inTurn.finder.Probe(n)) first = inTurn.finder.m_portName;
        EXPECT_EQ(first, c.found) << "asked in turn";

        Machine m(c.ports);
        auto& [time, system, seen, lines, finder] = m;
        EXPECT_EQ(finder.Connect(), !c.found.empty());
        EXPECT_EQ(time.Now(), c.ms);
        EXPECT_EQ(finder.m_portName, c.found);
        for (std::size_t i = 0; i < c.ports.size(); ++i) {
            const ScriptedLine& line = *lines[i];
            const std::string name = "COM" + std::to_string(c.ports[i].number);
            const bool held = c.ports[i].holdMs == ScriptedLine::kForever;
            EXPECT_EQ(line.Written(), held ? "" : "?\r") << name; // a write the line never took is not sent
            EXPECT_EQ(line.configureCalls, 1) << name;
            EXPECT_EQ(line.IsOpen(), name == c.found) << name;
        }
        EXPECT_EQ(seen.Boxes(),
                  c.found.empty() ? std::vector<std::string>{J("Ovraに接続できません。")} : std::vector<std::string>{});
        const auto progress = seen.ProgressTexts();
        ASSERT_EQ(progress.size(), c.found.empty() ? 99u : 100u);
        EXPECT_EQ(progress[98], J("COM99にてOvra検索中・・・"));
        if (!c.found.empty()) {
            EXPECT_EQ(progress.back(), J(c.found.c_str()) + J("にてOvraを確認。"));
        }
        // One wait per event at most: nothing polls in between.
        EXPECT_LE(system.anyWaitCalls, static_cast<long>(c.ports.size() * 5 + 1));
    }
}

TEST_F(DiscoveryTest, TheDevicePortIsLeftAsAProbeOfItAloneLeavesIt) {
    // What follows the answer line stays waiting for the next reader.
    device.Device({});
    device.Reply("Ovra ZEL v1.3\r\nRING\r\n", 30);
    ports.Add("COM4", device);
    ports.Add("COM6", other);
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(com.m_portName, "COM4");
    EXPECT_EQ(com.Transact("", 5), "RING");
    EXPECT_TRUE(com.IsOpen());
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(other.Written(), "?\r"); // above the device: asked all the same

    // The next discovery closes it and asks it again.
    device.Reply("Ovra ZEL v1.3\r\n");
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(device.OpenCount(), 2);
    EXPECT_EQ(device.Written(), "?\r?\r");
}

TEST_F(DiscoveryTest, AnUnpluggedDeviceIsNotConnectedAnyMore) {
    ports.Add("COM1", device);
    ASSERT_TRUE(com.Connect());
    device.Unplug();
    EXPECT_EQ(com.Transact("?", 5), "");
    EXPECT_FALSE(com.IsOpen());
    EXPECT_FALSE(device.IsOpen());
}

} // namespace
