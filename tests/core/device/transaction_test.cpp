// Command transaction, reply waits and device discovery.
#include <vector>

#include "tests/core/device/device_fixture.h"

namespace {

using TransactionTest = DeviceTest;

TEST_F(TransactionTest, TransactPurgesSendsTheCommandWithCrAndReturnsTheLine)
{
    line.At(0, "stale\r\n");
    line.Reply("ZEL Ovra\r\n", 40);
    EXPECT_EQ(com.Transact("?", 5), "ZEL Ovra");
    EXPECT_EQ(line.Written(), "?\r");
}

TEST_F(TransactionTest, TransactWithAnEmptyCommandSendsNothingAndTakesTheNextLine)
{
    line.At(0, "first\r\nsecond\r\n");
    EXPECT_EQ(com.Transact("", 5), "first");
    EXPECT_EQ(com.Transact("", 5), "second");
    EXPECT_TRUE(line.Writes().empty());
}

TEST_F(TransactionTest, TransactGivesAnEmptyTextForEveryBadReply)
{
    struct Case { const char* name; std::string reply; std::string expected; } cases[] = {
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

TEST_F(TransactionTest, ATimeoutUnitIsOneHundredEmptyPolls)
{
    EXPECT_EQ(com.Transact("?", 5), "");
    EXPECT_EQ(clock.Now(), 501u);
}

TEST_F(TransactionTest, ACommandTooLongForOneWriteIsNotSentAndNotAwaited)
{
    EXPECT_EQ(com.Transact(Repeat('c', 300), 20), "");
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(clock.Now(), 0u);
    EXPECT_EQ(com.Transact(Repeat('c', 299), 1), "");
    EXPECT_EQ(line.Written(), Repeat('c', 299) + "\r");
}

TEST_F(TransactionTest, WaitForLineSkipsOtherLinesAndEchoesThem)
{
    const std::string ring = J("RING 待機中・・・");
    line.At(1000, "booting\r\n");
    line.At(3000, "init\r\n" + J("> RING 待機中・・・ <") + "\r\n");
    EXPECT_TRUE(com.WaitForLine(ring, 100, true));
    EXPECT_EQ(ui.ProgressTexts(), (std::vector<std::string>{J("bootingを受信。"), J("initを受信。"),
                                                            J("> RING 待機中・・・ <を受信。")}));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(TransactionTest, WaitForLineFailsWhenNoLineCompletesInTime)
{
    line.At(0, "partial");
    EXPECT_FALSE(com.WaitForLine("RING", 100, false));
    EXPECT_EQ(clock.Now(), 10001u);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(TransactionTest, ExpectReplyMatchesByContainment)
{
    const std::string ctx = J("一括書き込み");
    struct Case { const char* name; std::string reply; bool ok; std::string progress; } cases[] = {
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
    DiscoveryTest()
    {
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

TEST_F(DiscoveryTest, FindsTheDeviceOnCom7)
{
    ports.Add("COM7", device, "/dev/ttyACM0");
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(com.m_portName, "COM7");
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.configureCalls, 1);
    EXPECT_EQ(device.Written(), "?\r");
    EXPECT_TRUE(ui.Boxes().empty());
    const auto progress = ui.ProgressTexts();
    ASSERT_EQ(progress.size(), 8u);
    EXPECT_EQ(progress[0], J("COM1にてOvra検索中・・・"));
    EXPECT_EQ(progress[6], J("COM7にてOvra検索中・・・"));
    EXPECT_EQ(progress[7], J("COM7にてOvraを確認。"));
}

TEST_F(DiscoveryTest, ClosesAndSkipsAPortWhoseAnswerLacksZel)
{
    other.Device([](const std::string&) { return std::string("OK modem\r\n"); });
    ports.Add("COM3", other);
    ports.Add("COM7", device);
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(com.m_portName, "COM7");
    EXPECT_EQ(other.Written(), "?\r");
    EXPECT_FALSE(other.IsOpen());  // free for other programs again
}

TEST_F(DiscoveryTest, NoDeviceGivesOneMessageAndNoOpenPort)
{
    ports.Add("COM3", other);  // silent: costs 5 units
    ports.Refuse("COM4", platform::OpenError::Busy);
    EXPECT_FALSE(com.Connect());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("Ovraに接続できません。")});
    EXPECT_FALSE(com.IsOpen());
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(com.m_portName, "");
    EXPECT_EQ(clock.Now(), 501u);
    EXPECT_EQ(ports.requested.size(), 99u);
    EXPECT_EQ(ports.requested.back(), "COM99");
}

TEST_F(DiscoveryTest, NamesThePortsRefusedForLackOfPermission)
{
    ports.Refuse("COM3", platform::OpenError::PermissionDenied, "/dev/ttyACM0");
    ports.Refuse("COM5", platform::OpenError::PermissionDenied, "/dev/ttyUSB0");
    EXPECT_FALSE(com.Connect());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{
        J("Ovraに接続できません。\r\nCOM3 (/dev/ttyACM0)、COM5 (/dev/ttyUSB0) を開く権限がありません。"
          "デバイスを所有するグループ（例: dialout）にユーザーを追加してください。")});

    // Found elsewhere: a refused port is not worth a word.
    ui.events.clear();
    ports.Add("COM9", device);
    EXPECT_TRUE(com.Connect());
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(DiscoveryTest, ASecondOperationClosesThePortAndFindsTheDeviceAgain)
{
    ports.Add("COM2", device);
    ASSERT_TRUE(com.Connect());
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(device.OpenCount(), 2);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(com.m_portName, "COM2");
}

TEST_F(DiscoveryTest, OnlyPortProbesThatPortAlone)
{
    ports.Add("COM7", device, "/dev/ttyACM0");
    com.SetOnlyPort("/dev/ttyACM0");
    ASSERT_TRUE(com.Connect());
    EXPECT_EQ(ports.requested, std::vector<std::string>{"/dev/ttyACM0"});

    com.SetOnlyPort("COM8");
    EXPECT_FALSE(com.Connect());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("Ovraに接続できません。")});
}

TEST_F(DiscoveryTest, TheDeviceCopyStaysReadOnlyWhileTheSameDeviceIsFoundAgain)
{
    const auto answersZel = [](const std::string& cmd) { return cmd == "?" ? std::string("ZEL\r\n") : ""; };
    ports.Add("COM2", device);
    ASSERT_TRUE(com.Connect());
    com.m_bValuesRead = true;  // as after a bulk read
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

TEST_F(DiscoveryTest, AnUnpluggedDeviceIsNotConnectedAnyMore)
{
    ports.Add("COM1", device);
    ASSERT_TRUE(com.Connect());
    device.Unplug();
    EXPECT_EQ(com.Transact("?", 5), "");
    EXPECT_FALSE(com.IsOpen());
    EXPECT_FALSE(device.IsOpen());
}

} // namespace
