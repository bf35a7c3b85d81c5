// ovractl's maintenance commands against the simulated device: mail test,
// firmware, system log, fax rescue and console.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "tests/support/fixtures/cli_fixture.h"

namespace {

TEST_F(CliTest, TestMailExitStatusFollowsTheResultNumber) {
    struct Case {
        int result;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {0, 0, "正常にメール送信が完了しました。\n"},
        {3, 1, "メール送信が異常終了しました。\n"},
    };
    for (const auto& c : cases) {
        SimConfig config = FastDevice();
        config.mailResult = c.result;
        StartDevice(config);
        const CliResult r = Run({"--yes", "testmail", "--timeout", "20"});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.result;
        EXPECT_EQ(r.err, c.message) << c.result;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "Result:" + std::to_string(c.result));
        EXPECT_EQ(lines.back(), "RING 待機中・・・");
        m_sim.reset();
    }
}

TEST_F(CliTest, TestMailGivesUpAfterItsTimeout) {
    SimConfig config = FastDevice();
    config.lineGapMs = 3000; // far apart: no idle line within a second
    StartDevice(config);
    const CliResult r = Run({"--yes", "testmail", "--timeout", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("1 s"), std::string::npos) << r.err;
}

// An S-record file of `bytes` bytes of data, made by objcopy (16 bytes a line).
std::string MakeFirmware(const TempDir& dir, std::size_t bytes) {
    std::string data;
    for (std::size_t i = 0; i < bytes; ++i) data.push_back(static_cast<char>(i * 7 + 3));
    WriteFileBytes(dir.File("fw.bin"), data);
    const std::string mot = dir.File("fw.mot");
    const std::string command = "objcopy -I binary -O srec '" + dir.File("fw.bin") + "' '" + mot + "'";
    if (std::system(command.c_str()) != 0) return {};
    return mot;
}

TEST_F(CliTest, FirmwareUpdateSendsEveryLineOfTheFile) {
    if (std::system("command -v objcopy >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy is missing";
    StartDevice();
    const std::string mot = MakeFirmware(m_work, 250 * 16); // S0, 250 S1, S9
    ASSERT_FALSE(mot.empty());
    const std::vector<std::string> fileLines = Lines(ReadFileBytes(mot));
    ASSERT_EQ(fileLines.size(), 252u);

    const CliResult r = Run({"--yes", "firmware", mot});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "更新が完了しました。\n");

    std::vector<std::string> sent = ReceivedFrom("update");
    ASSERT_GE(sent.size(), 2 + fileLines.size());
    EXPECT_EQ(sent[1], "@");
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 2, sent.begin() + 2 + static_cast<long>(fileLines.size())),
              fileLines);
    // The receive history is cleared after the restart.
    EXPECT_TRUE(DeviceReceived("format"));
}

// A device that holds the line for a while (busy, flow control) gets every
// line in order; one that never lets go makes the update fail with a
// message, and no line after the held one ever reaches it.
TEST_F(CliTest, FirmwareWaitsForAHeldLineAndNeverLeavesAGap) {
    if (std::system("command -v objcopy >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy is missing";
    const std::string mot = MakeFirmware(m_work, 250 * 16);
    ASSERT_FALSE(mot.empty());
    const std::vector<std::string> fileLines = Lines(ReadFileBytes(mot));
    for (int hold : {1000, kSimForever}) {
        SCOPED_TRACE(hold);
        SimConfig config = FastDevice();
        config.holdAfterPromptMs = hold;
        StartDevice(config);
        const CliResult r = Run({"--yes", "firmware", mot});
        const std::vector<std::string> sent = ReceivedFrom("@");
        ASSERT_FALSE(sent.empty());
        const std::vector<std::string> lines(sent.begin() + 1, sent.end());
        if (hold != kSimForever) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.err, "更新が完了しました。\n");
            ASSERT_GE(lines.size(), fileLines.size());
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(fileLines.size())),
                      fileLines);
        } else {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err,
                      "更新ファイルの転送が中断しました。\nOvraファーム更新をキャンセルします。\n"
                      "Ovraを再起動して下さい。\nアプリケーションを一旦終了します。\n");
            EXPECT_TRUE(lines.empty()) << lines.size() << " lines got through";
        }
        m_sim.reset();
    }
}

// A device that never lets go of the line does not keep a stopped update
// waiting for the write's own limit: Ctrl-C, SIGTERM or SIGHUP while a line
// is held ends ovractl within a second, and nothing more reaches the device.
TEST_F(CliTest, SignalEndsAFirmwareUpdateOnAHeldLineWithinASecond) {
    if (std::system("command -v objcopy >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy is missing";
    const std::string mot = MakeFirmware(m_work, 250 * 16);
    ASSERT_FALSE(mot.empty());
    constexpr int kSignalAt = 1500; // the transfer is held from about 0.4 s on
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        SimConfig config = FastDevice();
        config.holdAfterPromptMs = kSimForever;
        StartDevice(config);
        CliRun run;
        run.args = {"--yes", "firmware", mot};
        run.workDir = m_work.Path();
        run.signals = {{kSignalAt, signal}};
        const CliResult r = RunOvractl(run);
        EXPECT_EQ(r.signal, signal) << r.err;
        EXPECT_LT(r.elapsedMs, kSignalAt + 1000);
        EXPECT_NE(r.err.find("ovractl: stopped"), std::string::npos) << r.err;
        EXPECT_FALSE(DeviceReceived("format"));
        m_sim.reset();
    }
}

// After a transfer that broke off, the device sits in its boot loader:
// nothing more is sent (no "format"), and no completion is claimed.
TEST_F(CliTest, FailedFirmwareTransferSendsNothingMore) {
    if (std::system("command -v objcopy >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy is missing";
    SimConfig config = FastDevice();
    config.noFlowByte = true;
    StartDevice(config);
    const std::string mot = MakeFirmware(m_work, 250 * 16);
    ASSERT_FALSE(mot.empty());
    const CliResult r = Run({"--yes", "firmware", mot});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "更新ファイルの転送が中断しました。\nOvraファーム更新をキャンセルします。\n"
              "Ovraを再起動して下さい。\nアプリケーションを一旦終了します。\n");
    const std::vector<std::string> sent = ReceivedFrom("@");
    ASSERT_EQ(sent.size(), 1u + 100u); // the mark and the lines up to the missing byte
    EXPECT_FALSE(DeviceReceived("format"));
}

// The update is done only when the device came back and cleared its
// receive history: a device that never answers "format" makes it fail,
// with no word of completion.
TEST_F(CliTest, FirmwareFailsUnlessTheHistoryWasCleared) {
    if (std::system("command -v objcopy >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy is missing";
    SimConfig config = FastDevice();
    config.noFormatAnswer = true;
    StartDevice(config);
    const std::string mot = MakeFirmware(m_work, 250 * 16);
    ASSERT_FALSE(mot.empty());
    const CliResult r = Run({"--yes", "firmware", mot});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "OvraのFaxデータ初期化要求の応答がありません。\n"
              "ファームは書き込みましたが、受信履歴データを初期化できませんでした。\n");
    EXPECT_TRUE(DeviceReceived("format"));
}

// Lines after the S9 record (here an end-of-file mark and a trailer) are
// taken, counted and never sent.
TEST_F(CliTest, FirmwareLeavesOutTheLinesAfterTheS9Record) {
    if (std::system("command -v objcopy >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy is missing";
    StartDevice();
    const std::string mot = MakeFirmware(m_work, 250 * 16);
    ASSERT_FALSE(mot.empty());
    const std::vector<std::string> fileLines = Lines(ReadFileBytes(mot));
    WriteFileBytes(mot, ReadFileBytes(mot) + "; built 2026-12-13\r\n\x1a");
    const CliResult r = Run({"--yes", "firmware", mot});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "更新ファイルの S9 レコードの後の2行は送信しません。\n更新が完了しました。\n");
    std::vector<std::string> sent = ReceivedFrom("@");
    ASSERT_GE(sent.size(), 1 + fileLines.size());
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.begin() + 1 + static_cast<long>(fileLines.size())),
              fileLines);
    EXPECT_EQ(sent[1 + fileLines.size()], "format");
}

TEST_F(CliTest, FirmwareShowsAProgressBarOnATerminal) {
    if (std::system("command -v objcopy >/dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy is missing";
    StartDevice();
    const std::string mot = MakeFirmware(m_work, 248 * 16); // 250 lines with S0 and S9
    ASSERT_FALSE(mot.empty());
    CliRun run;
    run.args = {"firmware", mot};
    run.terminal = true;
    run.input = "y\n";
    const CliResult r = RunOvractl(run);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("続けますか？ [y/N]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r[########............]  40% (00100/00250)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r[################....]  80% (00200/00250)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("更新が完了しました。"), std::string::npos) << r.out;
}

TEST_F(CliTest, FirmwareFileWithoutS0IsRefusedBeforeTheDeviceIsTouched) {
    StartDevice();
    const std::string path = m_work.File("bad.mot");
    WriteFileBytes(path, "S1130000000102030405060708090A0B0C0D0E0F74\r\nS9030000FC\r\n");
    const CliResult r = Run({"--yes", "firmware", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("更新ファイルエラー検出。"), std::string::npos) << r.err;
    // The device was never switched: it needs no restart.
    EXPECT_EQ(r.err.find("再起動"), std::string::npos) << r.err;
    EXPECT_FALSE(DeviceReceived("update"));
}

TEST_F(CliTest, SystemLogThenDecodeGivesTheDeviceLines) {
    SimConfig config = FastDevice();
    config.logLines = 12;
    StartDevice(config);

    const CliResult saved = Run({"syslog"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.err, "システムログ出力が完了し、指定のフォルダに保存しました。\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(saved.out, m, std::regex(R"((\d+) bytes in (Ovra_syslog_\d{8}_\d{6}\.bin)\n)")))
        << saved.out;
    const std::string bin = m_work.File(m[2]);
    const std::size_t logBytes = std::stoul(m[1]);
    const std::string scrambled = ReadFileBytes(bin);
    ASSERT_EQ(scrambled.size(), 13 + logBytes);

    const CliResult decoded = Run({"decode", bin});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    const std::string txt = bin.substr(0, bin.size() - 3) + "txt";
    EXPECT_EQ(decoded.out, txt + "\n");
    EXPECT_EQ(decoded.err, "システムログの復号化が完了し、指定のフォルダに保存しました。\n");
    const std::string text = ReadFileBytes(txt);
    EXPECT_EQ(text.size(), logBytes);
    EXPECT_EQ(Lines(text).size(), 12u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

// A device that ends its log without CR LF and falls silent: the last line
// is part of the log all the same.
TEST_F(CliTest, SystemLogKeepsALastLineWithoutLineEnd) {
    SimConfig config = FastDevice();
    config.logLines = 3;
    config.logOpenEnd = true;
    StartDevice(config);
    const CliResult saved = Run({"syslog", "log.bin"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const CliResult decoded = Run({"decode", m_work.File("log.bin")});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    const std::string text = ReadFileBytes(m_work.File("log.txt"));
    EXPECT_EQ(Lines(text).size(), 4u);
    EXPECT_EQ(U(text.substr(text.rfind("\r\n") + 2)), "ログ出力終了");
}

// An idle line the device left queued before the test (after discovery
// here) must not end the test at its first poll.
TEST_F(CliTest, TestMailIgnoresAnIdleLineLeftBeforeIt) {
    SimConfig config = FastDevice();
    config.idleAfterIdentity = true;
    StartDevice(config);
    const CliResult r = Run({"--yes", "testmail", "--timeout", "20"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "正常にメール送信が完了しました。\n");
}

TEST_F(CliTest, DecodeRefusesAFileThatIsNotASystemLog) {
    const std::string path = m_work.File("plain.bin");
    WriteFileBytes(path, "OvraSystemLog and then plain text\r\n");
    const CliResult r = Run({"decode", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Ovraのシステムログではありません。\n");
}

TEST_F(CliTest, RescueSavesTheFaxUnderTheHistoryName) {
    StartDevice();
    const CliResult r = Run({"rescue"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string image = ReadFileBytes(SimDefaultFaxPath());
    const std::string name = "ovra_0312345678_20240131_235959.tiff";
    EXPECT_EQ(r.out, std::to_string(image.size()) + " bytes in " + name + "\n");
    EXPECT_EQ(r.err, "救出に成功し、指定のフォルダに tiff形式で保存しました。\n");
    EXPECT_EQ(ReadFileBytes(m_work.File(name)), image);
    if (std::system("command -v tiffinfo >/dev/null 2>&1") == 0) {
        const std::string check = "tiffinfo '" + m_work.File(name) + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
}

TEST_F(CliTest, RescueOfAShortImageExitsOne) {
    SimConfig config = FastDevice();
    config.imageShortBy = 100;
    StartDevice(config);
    const std::string path = m_work.File("short.tiff");
    const CliResult r = Run({"rescue", path});
    EXPECT_EQ(r.exitCode, 1);
    const std::size_t expected = ReadFileBytes(SimDefaultFaxPath()).size() - 100;
    EXPECT_EQ(r.out, std::to_string(expected) + " bytes in " + path + "\n");
    EXPECT_EQ(ReadFileBytes(path).size(), expected);
}

TEST_F(CliTest, RescueWithoutAFaxCreatesNoFile) {
    SimConfig config = FastDevice();
    config.noFax = true;
    StartDevice(config);
    const CliResult r = Run({"rescue", m_work.File("none.tiff")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "有効なFAXデータがありません\n");
    EXPECT_FALSE(std::filesystem::exists(m_work.File("none.tiff")));
}

TEST_F(CliTest, ConsoleSendsInputLinesAndStampsTheDeviceLines) {
    StartDevice();
    const CliResult r = Run({"console"}, "T?\r\n?\n[38]?"); // the last line without its end
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(DeviceReceived("T?"));
    EXPECT_TRUE(DeviceReceived("[38]?"));
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const std::regex stamp(R"(\d\d:\d\d:\d\d .+)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, stamp)) << line;
    EXPECT_EQ(lines[1].substr(9), "ZEL Ovra Version 1.3.2 (sim)");
    EXPECT_EQ(lines[2].substr(9), "[38]=" + U(SimFactoryTable()[38]));
}

// A device unplugged in the middle of its answer: the command ends at once
// with exit 1 and says so; what came before is kept.
TEST_F(CliTest, UnpluggedDeviceEndsTheCommand) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        long unplugAfter;
        std::string message;
        std::string out;
    };
    const Case cases[] = {
        // 30 bytes answer the discovery, then 10 bytes of the clock line.
        {{"console"}, "T?\n?\n", 40, "Ovraが接続されていません。", R"(\d\d:\d\d:\d\d \d{4}/\d\d/\d\d\n)"},
        {{"--yes", "testmail"}, "", 200, "Ovraが接続されていません。", R"((.*\n)+)"},
        {{"syslog", "log.bin"}, "", 500, "Ovraとの通信が途中で切れたため", R"(\d+ bytes in log\.bin\n)"},
    };
    for (const auto& c : cases) {
        SimConfig config = FastDevice();
        config.unplugAfter = c.unplugAfter;
        StartDevice(config);
        const CliResult r = Run(c.args, c.input);
        EXPECT_EQ(r.exitCode, 1) << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args.back() << "\n" << r.err;
        EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << c.args.back() << "\n" << r.out;
        m_sim.reset();
    }
}

} // namespace
