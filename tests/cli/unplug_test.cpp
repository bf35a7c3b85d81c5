// A device that goes away in the middle of each long operation, on a real
// pseudo-terminal with the real clock: the operation ends well within its
// own timeout, says what happened, keeps (and calls partial) what came, leaves
// the port closed, and the next discovery finds the device once it is back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/device/zel_com.h"
#include "core/maintenance/console.h"
#include "core/maintenance/fax_rescue.h"
#include "core/maintenance/mail_test.h"
#include "core/maintenance/system_log.h"
#include "core/platform/codepage.h"
#include "core/settings/apply.h"
#include "core/settings/settings_store.h"
#include "core/settings/table_transfer.h"
#include "tests/support/drivers/recording_ui.h"
#include "tests/support/fixtures/sim_fixture.h"

#include "tests/support/drivers/cli_process.h"
#include "tests/support/helpers/wall_clock.h"

namespace {

using Steady = std::chrono::steady_clock;

long MsSince(Steady::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
}

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// What the device engine sends for a sequence of inputs, each answered in
// full (virtual time, no transport): the byte counts at which to unplug.
class Transcript {
public:
    explicit Transcript(const SimConfig& config) : m_device(config) {}
    std::string After(const std::string& input) {
        m_now += 100000;
        m_device.Receive(input, m_now);
        return m_device.TakeOutput(m_now + 100000);
    }

private:
    SimDevice m_device;
    std::uint64_t m_now = 1000;
};

std::size_t CountLines(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; (pos = text.find("\r\n", pos)) != std::string::npos; pos += 2) ++n;
    return n;
}

// The pieces of a firmware file: S0, `records` data lines, S9.
std::string FirmwareFile(int records) {
    std::string text = "S00600004844521B\r\n";
    for (int i = 0; i < records; ++i) text += "S1130000000102030405060708090A0B0C0D0E0F74\r\n";
    return text + "S9030000FC\r\n";
}

SimConfig QuickDevice() {
    SimConfig config;
    config.restartMs = 100;
    config.lineGapMs = 20;
    config.logLines = 400;
    return config;
}

struct Ctx {
    CZelCom& com;
    RecordingUi& ui;
    std::string dir;
    std::string File(const std::string& name) const { return dir + "/" + name; }
};

struct Case {
    const char* name;
    SimConfig device;
    // Stops the device (closes its side of the line) once this holds for
    // what it received; null: the device's own unplug fault does it.
    std::function<bool(const std::vector<std::string>& received)> stopWhen;
    // Runs the operation on the open port and checks its result and files.
    std::function<void(Ctx&)> run;
    long limitMs;    // the operation must end within this
    std::string box; // the last box shown (CP932); empty: none at all
};

class UnplugTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fax image large enough to be cut in the middle.
        for (int i = 0; i < 20000; ++i) m_fax += static_cast<char>((i * 7919 + i / 13) & 0xFF);
        WriteFileBytes(File("image.tiff"), m_fax);
        WriteFileBytes(File("firm.mot"), FirmwareFile(450));
    }
    std::string File(const std::string& name) const { return m_dir.File(name); }

    SimConfig Device(long unplugAfter) const {
        SimConfig config = QuickDevice();
        config.faxPath = File("image.tiff");
        config.unplugAfter = unplugAfter;
        return config;
    }

    void RunCase(const Case& c) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        CZelCom com;
        com.SetUserInterface(ui);
        {
            auto sim = std::make_unique<SimInProcess>(c.device);
            ASSERT_TRUE(sim->Ready()) << sim->Error();
            ASSERT_TRUE(com.Connect());

            std::atomic<bool> done{false};
            std::thread watcher;
            if (c.stopWhen) {
                watcher = std::thread([&] {
                    while (!done && !c.stopWhen(sim->Received()))
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    sim->Stop();
                });
            }
            Ctx ctx{com, ui, m_dir.Path()};
            const auto start = Steady::now();
            c.run(ctx);
            const long elapsed = MsSince(start);
            done = true;
            if (watcher.joinable()) watcher.join();

            EXPECT_LT(elapsed, WallClockBound(c.limitMs));
            EXPECT_FALSE(com.IsOpen()) << "the port of a vanished device stays open";
            EXPECT_EQ(ui.openWindows, 0);
            const auto boxes = ui.Boxes();
            if (c.box.empty()) {
                EXPECT_TRUE(boxes.empty()) << U(boxes.front());
            } else {
                ASSERT_FALSE(boxes.empty());
                EXPECT_NE(boxes.back().find(c.box), std::string::npos) << U(boxes.back());
            }
        }
        // The device comes back (a new one on COM1): discovery finds it.
        SimInProcess again(QuickDevice());
        ASSERT_TRUE(again.Ready()) << again.Error();
        RecordingUi ui2;
        com.SetUserInterface(ui2);
        EXPECT_TRUE(com.Connect());
        EXPECT_EQ(com.m_portName, "COM1");
        EXPECT_TRUE(ui2.Boxes().empty());
    }

    static std::string U(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }

    TempDir m_dir;
    std::string m_fax;
};

TEST_F(UnplugTest, EveryLongOperationEndsAndSaysSoWhenTheDeviceGoesAway) {
    Transcript t(Device(-1));
    const long probe = static_cast<long>(t.After("?\r").size());
    const long clock = static_cast<long>(t.After("T=24,01,31,12,00,00\r").size());
    const long clockRead = static_cast<long>(t.After("T?\r").size());
    const long dump = static_cast<long>(t.After("rdsetup\r").size());
    const std::string log = t.After("logread\r");
    const std::string fileread = t.After("fileread\r");
    const long lengthLine = static_cast<long>(fileread.find("\r\n") + 2);
    const std::string mail = t.After("testmail\r");
    const long update = static_cast<long>(t.After("update\r").size() + t.After("@").size());
    ASSERT_EQ(fileread.substr(static_cast<std::size_t>(lengthLine)), m_fax);
    constexpr long kYes = 5; // "YES" CR LF
    constexpr long kLogCut = 3000;
    constexpr long kFaxCut = 5000;
    constexpr long kMailCut = 60;

    const std::string logPath = File("log.bin");
    const std::string faxPath = File("fax.tiff");

    const Case cases[] = {
        // Bulk read: the dump stops half way. Its failure is a progress
        // text only (the pages then show the working values as they are).
        {"bulk read", Device(probe * 2 + dump / 2), nullptr,
         [](Ctx& x) {
             SettingsStore store;
             store.LoadDeviceSettings(x.com, x.ui, true); // its own discovery: the one probe answer again
             EXPECT_FALSE(store.m_bSettingsLoaded);
             EXPECT_FALSE(x.com.m_bValuesRead);
         },
         2500, ""},
        // Bulk write: gone after the 20th YES, while the PC waits up to 500
        // units for the 21st. (The table is read here, then twice more by
        // the write, whose reads must agree.)
        {"bulk write", Device(probe + 3 * dump + 20 * kYes), nullptr,
         [](Ctx& x) {
             Table values;
             ASSERT_TRUE(x.com.ReadAllSettings());
             for (int k = 0; k < kItemCount; ++k) values[k] = x.com.m_values[k];
             EXPECT_EQ(settings::SendTableToDevice(x.com, x.ui, values), settings::SendResult::WriteFailed);
             const auto texts = x.ui.ProgressTexts();
             EXPECT_NE(std::find(texts.begin(), texts.end(), J("一括書き込みにて応答(YES)がタイムアウト。")),
                       texts.end());
         },
         2500, ""},
        // The apply: its discovery, the clock set and read back, the two reads
        // of the table that must agree and the bulk write, cut in the write.
        // The store keeps the change marks.
        {"apply, gone in the write", Device(2 * probe + clock + clockRead + 2 * dump + 30 * kYes), nullptr,
         [](Ctx& x) {
             SettingsStore store;
             store.m_strWorkValue[kItemSenderAddress] = "changed@example.jp";
             EXPECT_FALSE(settings::ApplySettings(store, x.com, x.ui, settings::kTerminalWriteWords));
             EXPECT_TRUE(store.IsChanged(3));
         },
         2500, J("Ovraへの設定の書き込みに失敗しました。")},
        // Gone right after the clock was read back: the read before the write
        // fails and nothing is written.
        {"apply, gone before the read", Device(2 * probe + clock + clockRead), nullptr,
         [](Ctx& x) {
             SettingsStore store;
             EXPECT_FALSE(settings::ApplySettings(store, x.com, x.ui, settings::kTerminalWriteWords));
         },
         2500, J("Ovraから現在の設定を読み出せなかったため、設定を書き込みませんでした。")},
        // Firmware: gone right after the first flow byte; the PC notices at
        // the next one.
        {"firmware transfer", Device(probe + update + 1), nullptr,
         [this](Ctx& x) { EXPECT_FALSE(x.com.UpdateFirmware(File("firm.mot"))); }, 2500,
         J("更新ファイルの転送が中断しました。")},
        // Firmware: the device is pulled while it writes its flash.
        {"firmware flash write",
         [this] {
             SimConfig c = Device(-1);
             c.lineGapMs = 300;
             return c;
         }(),
         [](const std::vector<std::string>& r) { return !r.empty() && StartsWith(r.back(), "S9"); },
         [this](Ctx& x) { EXPECT_FALSE(x.com.UpdateFirmware(File("firm.mot"))); }, 2500,
         J("更新データの書き込み応答(1)がありません。")},
        // System log: what came is in the file, the unfinished line
        // included, and the user is told it may be incomplete.
        {"system log", Device(probe + kLogCut), nullptr,
         [&](Ctx& x) {
             const SystemLogResult r = SaveSystemLog(x.com, x.ui, logPath);
             EXPECT_EQ(r.outcome, SystemLogResult::Outcome::Incomplete);
             EXPECT_EQ(r.logBytes, static_cast<std::uint64_t>(kLogCut));
             EXPECT_EQ(ReadFileBytes(logPath), Scrambled("OvraSystemLog" + log.substr(0, kLogCut)));
         },
         2500, J("Ovraとの通信が途中で切れたため、システムログが不完全な可能性があります。")},
        // Fax rescue: cut in the image; the file holds the bytes that came
        // and the message says the rescue is not complete.
        {"fax rescue", Device(probe + lengthLine + kFaxCut), nullptr,
         [&](Ctx& x) {
             const FaxRescueResult r = RescueFaxTo(x.com, x.ui, faxPath);
             EXPECT_EQ(r.outcome, FaxRescueResult::Outcome::Incomplete);
             EXPECT_FALSE(r.complete);
             EXPECT_EQ(ReadFileBytes(faxPath), m_fax.substr(0, kFaxCut));
             const std::string counts =
                 "(受信 " + std::to_string(kFaxCut) + " バイト／全体 " + std::to_string(m_fax.size()) + " バイト)";
             ASSERT_FALSE(x.ui.Boxes().empty());
             EXPECT_NE(x.ui.Boxes().back().find(J(counts.c_str())), std::string::npos);
         },
         2500, J("Ovraとの通信が途中で切れたため、救出が完了しませんでした。")},
        // Fax rescue gone during the history: no file dialog, no file.
        {"fax rescue, history", Device(probe * 2 + 40), nullptr,
         [&](Ctx& x) {
             const FaxRescueResult r = RunFaxRescue(x.com, x.ui);
             EXPECT_EQ(r.outcome, FaxRescueResult::Outcome::NoDevice);
             EXPECT_TRUE(x.ui.fileDialogs.empty());
         },
         2500, J("Ovraが接続されていません。")},
        // Mail test, polled every 200 ms as its window does (which stops only
        // when a poll reports the end): gone after two progress lines.
        {"mail test", Device(probe + kMailCut), nullptr,
         [&](Ctx& x) {
             MailTestSession session;
             std::this_thread::sleep_for(std::chrono::milliseconds(200));
             session.Start(x.com);
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             MailTestPoll poll;
             std::vector<std::string> lines;
             for (int tick = 0; tick < 25 && !poll.finished; ++tick) {
                 poll = session.Poll(x.com);
                 lines.insert(lines.end(), poll.lines.begin(), poll.lines.end());
                 if (!poll.finished) std::this_thread::sleep_for(std::chrono::milliseconds(200));
             }
             ASSERT_TRUE(poll.finished) << "the polling never ends on a vanished device";
             EXPECT_FALSE(poll.success);
             // The line cut in the middle is not shown.
             EXPECT_EQ(lines.size(), CountLines(mail.substr(0, kMailCut)));
             if (poll.finished) x.ui.Message(poll.message);
         },
         2500, J("Ovraが接続されていません。")},
        // Console: a typed command, then the polling ticks; the lines that
        // came whole are shown, the cut one stays pending, and the tick that
        // finds the device gone ends the polling (the front says so).
        {"console polling", Device(probe * 2 + 400), nullptr,
         [&](Ctx& x) {
             ASSERT_EQ(SendConsoleCommand(x.com, x.ui, "logread"), ConsoleSendStatus::Sent);
             ConsoleLineAssembler assembler;
             std::string shown;
             int ticks = 0;
             while (x.com.IsOpen() && ticks++ < 25) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                 std::string chunk;
                 if (x.com.ReadAvailable(chunk))
                     for (const auto& line : assembler.Feed(chunk)) shown += line + "\r\n";
             }
             EXPECT_EQ(shown + assembler.Pending(), log.substr(0, 400));
             EXPECT_FALSE(assembler.Pending().empty());
         },
         3000, ""},
    };
    for (const Case& c : cases) RunCase(c);
}

// The device's process dies outright (no chance to hand over what it sent)
// while the mail test polls it: the polling ends at the next tick with the
// message, and the device is found again once a new one is up.
TEST(UnplugProcess, AKilledDeviceEndsTheMailTestAndComesBack) {
    RecordingUi ui;
    CZelCom com;
    com.SetUserInterface(ui);
    {
        SimProcess sim({"--line-gap", "250"});
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        ASSERT_TRUE(com.Connect());
        MailTestSession session;
        session.Start(com);
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            ::kill(sim.Pid(), SIGKILL);
        });
        const auto start = Steady::now();
        MailTestPoll poll;
        std::vector<std::string> lines;
        for (int tick = 0; tick < 50 && !poll.finished; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            poll = session.Poll(com);
            lines.insert(lines.end(), poll.lines.begin(), poll.lines.end());
        }
        const long elapsed = MsSince(start);
        killer.join();
        EXPECT_TRUE(poll.finished);
        EXPECT_FALSE(poll.success);
        EXPECT_EQ(poll.message, J("Ovraが接続されていません。"));
        EXPECT_LT(elapsed, WallClockBound(1500));
        EXPECT_GE(lines.size(), 1u); // the progress lines that came before stay shown
        EXPECT_FALSE(com.IsOpen());
    }
    SimProcess again;
    ASSERT_TRUE(again.Ready()) << again.Error();
    EXPECT_TRUE(com.Connect());
    EXPECT_TRUE(ui.Boxes().empty());
}

} // namespace
