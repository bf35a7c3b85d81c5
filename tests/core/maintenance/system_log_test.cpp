// System log output (the scrambled file) and its decoding.
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <vector>

#include "core/maintenance/system_log.h"
#include "tests/core/maintenance/maintenance_fixture.h"

namespace {

// The expected start of every saved log file: the header text passed through the same Scrambled
// helper used for bodies, so expected file bytes are always built as kHeader + Scrambled(body).
const std::string kHeader = Scrambled("OvraSystemLog");

using SystemLogTest = MaintenanceTest;

TEST_F(SystemLogTest, OutputNamesTheFileFromTheClockAndSavesTheScrambledLog) {
    // The proposed file name is built from the virtual clock's local time, so the digits checked
    // in the name below come straight from these six fields.
    clock.SetLocalTime(2024, 1, 31, 23, 59, 59);
    // The probe answer is taken by the "?" write, so the log reply that follows becomes the answer
    // to "logread", matching the write order checked below.
    AnswerProbe();
    const std::string log = "boot\r\nmail sent\r\n" + J("受信完了\r\n");
    line.Reply(log);
    const std::string path = Path("out.bin");
    // The recording UI returns this path from the save dialog, so the log lands here and not under
    // the proposed name.
    ui.files.push_back(path);

    const auto result = RunSystemLogOutput(com, ui);
    EXPECT_EQ(result.outcome, SystemLogResult::Outcome::Saved);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    const FileDialogSpec& spec = ui.fileDialogs[0];
    EXPECT_EQ(spec.kind, FileDialogSpec::Kind::Save);
    EXPECT_EQ(spec.proposedName, "Ovra_syslog_20240131_235959.bin");
    EXPECT_EQ(spec.title, J("システムログ出力の格納ファイルを指定。"));
    EXPECT_EQ(spec.filter, J("バイナリファイル(*.bin)|*.bin|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(spec.defaultExtension, "txt");
    EXPECT_EQ(spec.startFolder, FileDialogSpec::StartFolder::Desktop);
    EXPECT_EQ(line.Writes(), (std::vector<std::string>{"?\r", "logread\r"}));
    EXPECT_EQ(ReadFileBytes(path), kHeader + Scrambled(log));
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("システムログ出力が完了し、指定のフォルダに保存しました。")});
    // No progress window is left open once the output returns.
    EXPECT_EQ(ui.openWindows, 0);

    // Decoding gives back exactly what the device sent.
    const auto decoded = DecodeSystemLogFile(ui, path);
    // The decoded text goes beside the input, with the "bin" extension swapped for "txt".
    EXPECT_EQ(decoded.textPath, Path("out.txt"));
    EXPECT_EQ(ReadFileBytes(decoded.textPath), log);
}

TEST_F(SystemLogTest, OutputKeepsWhatTheLineReaderDelivers) {
    const std::string done = J("システムログ出力が完了し、指定のフォルダに保存しました。");
    // Builds the message for a partial save; the count goes in through std::to_string before J
    // converts the whole text.
    auto dropped = [](int bytes) {
        return J(("システムログ出力が完了し、指定のフォルダに保存しましたが、ゼロバイトを含む行があったため " +
                  std::to_string(bytes) + " バイトを保存できませんでした。")
                     .c_str());
    };
    // Trace of the zero byte case: in "AB\0CD\r\nEF\r\n" (11 bytes) the line keeps "AB" and loses
    // the zero byte, "CD" and its CR LF, 5 bytes, so the kept log is "ABEF\r\n" and the count is
    // 5.
    struct Case {
        const char* name;
        std::string sent;
        std::string kept;
        std::uint64_t dropped; // bytes after a zero byte in their line
        std::string message;
    } cases[] = {
        // 600 bytes without a line end go out as 257 + 257 + the rest with its CR LF.
        {"long line", std::string(600, 'x') + "\r\n", std::string(600, 'x') + "\r\n", 0, done},
        // The rest of a line after a zero byte is left out, and the result says so.
        {"zero byte", std::string("AB\0CD\r\nEF\r\n", 11), "ABEF\r\n", 5, dropped(5)},
        {"zero byte in the last line, no line end", std::string("A\r\nB\0C", 6), "A\r\nB", 2, dropped(2)},
        // The device simply falls silent after its last line: kept all the same.
        {"no line end at the end", "A\r\nBC", "A\r\nBC", 0, done},
        {"silence", "", "", 0, done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi u;
        OpenPort();
        // SaveSystemLog is given its path directly and sends no probe, so this one reply answers
        // the "logread" write.
        line.Reply(c.sent);
        const std::string path = Path("log.bin");
        const auto result = SaveSystemLog(com, u, path);
        // Any dropped byte makes the outcome Incomplete, although the file still holds everything
        // kept.
        EXPECT_EQ(result.outcome,
                  c.dropped ? SystemLogResult::Outcome::Incomplete : SystemLogResult::Outcome::Saved);
        EXPECT_EQ(ReadFileBytes(path), kHeader + Scrambled(c.kept));
        // logBytes counts only the kept log bytes, not the header.
        EXPECT_EQ(result.logBytes, c.kept.size());
        EXPECT_EQ(result.droppedBytes, c.dropped);
        EXPECT_EQ(u.Boxes(), std::vector<std::string>{c.message});
        // Closing the port lets the next case's OpenPort open COM1 again.
        com.Close();
    }
}

// A device that talks on without ever falling silent: the output ends after
// its limit with what came, and says so.
TEST_F(SystemLogTest, LogThatNeverEndsIsCutOffAtTheLimit) {
    OpenPort();
    line.Reply("first\r\n");
    // A tick every 400 ms until past the limit, so the device never falls silent long enough for
    // the log to end by itself.
    for (std::uint64_t t = 400; t < kSystemLogLimitMs + 5000; t += 400) line.At(t, "tick\r\n");
    const std::string path = Path("log.bin");
    const auto result = SaveSystemLog(com, ui, path);
    EXPECT_EQ(result.outcome, SystemLogResult::Outcome::Incomplete);
    // The cut-off is measured on the virtual clock and happens no later than the limit.
    EXPECT_LE(clock.Now(), kSystemLogLimitMs);
    EXPECT_GT(result.logBytes, 1000u);
    // 13 bytes of header, so this holds only if the scrambled header keeps the length of the plain
    // one.
    EXPECT_EQ(ReadFileBytes(path).size(), 13 + result.logBytes);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("システムログが終わらないため、途中で受信を打ち切りました。\r\n"
                                                     "受信できた分を指定のフォルダに保存しました。")});
}

TEST_F(SystemLogTest, DeviceGoneMidStreamKeepsWhatCameAndSaysSo) {
    OpenPort();
    // The last line has no line end; the unplug at 300 ms ends the reading and "thi" is still
    // kept.
    line.Reply("first\r\nsecond\r\nthi");
    line.UnplugAt(300);
    const std::string path = Path("log.bin");
    const auto result = SaveSystemLog(com, ui, path);
    EXPECT_EQ(result.outcome, SystemLogResult::Outcome::Incomplete);
    EXPECT_EQ(ReadFileBytes(path), kHeader + Scrambled("first\r\nsecond\r\nthi"));
    EXPECT_EQ(ui.Boxes(),
              std::vector<std::string>{J("Ovraとの通信が途中で切れたため、システムログが不完全な可能性があります。\r\n"
                                         "受信できた分を指定のフォルダに保存しました。")});
}

// A log that takes its time: the windows are pumped all along (between
// polls, never more often than every 100 ms nor less than every 200 ms of
// waiting), the window counts the bytes received, and its close box stops.
TEST_F(SystemLogTest, LongLogKeepsTheWindowsAnsweringAndShowsTheBytesReceived) {
    OpenPort();
    line.Reply("first\r\n");
    // A line every 300 ms up to 10 seconds keeps the log coming in for that whole span.
    for (std::uint64_t t = 300; t <= 10000; t += 300) line.At(t, "line\r\n");
    std::vector<std::uint64_t> pumpedAt;
    ui.onPump = [&] { pumpedAt.push_back(clock.Now()); };
    const auto result = SaveSystemLog(com, ui, Path("log.bin"));
    EXPECT_EQ(result.outcome, SystemLogResult::Outcome::Saved);
    // At least one pump for each stop-check interval of the 10 seconds of traffic.
    ASSERT_GE(pumpedAt.size(), 10000u / CCom::kStopCheckMs);
    for (std::size_t i = 1; i < pumpedAt.size(); ++i) {
        EXPECT_GE(pumpedAt[i] - pumpedAt[i - 1], CCom::kAnswerEveryMs) << i;
        EXPECT_LE(pumpedAt[i] - pumpedAt[i - 1], static_cast<std::uint64_t>(CCom::kStopCheckMs)) << i;
    }
    EXPECT_TRUE(ui.stopOffered);
    ASSERT_FALSE(ui.windowProgress.empty());
    // 7 is the size of "first\r\n", the first count the window shows.
    EXPECT_EQ(ui.windowProgress.front(), ReceivedText(7));
    EXPECT_EQ(ui.windowProgress.back(), ReceivedText(result.logBytes));
    // ReceivedText writes the count as a plain decimal number.
    EXPECT_EQ(ReceivedText(12345), J("受信 12345 バイト"));
}

// Ctrl-C (or SIGTERM) during the output: it ends within a fraction of a
// second, keeps no file (an older one stays as it was) and leaves no
// temporary file behind.
TEST_F(SystemLogTest, StopRequestEndsTheOutputWithoutAFile) {
    OpenPort();
    // The older file must survive a stopped output unchanged.
    WriteFileBytes(Path("log.bin"), "an older log");
    line.Reply("first\r\n");
    for (std::uint64_t t = 100; t < 60000; t += 100) line.At(t, "line\r\n");
    // The stop is asked for from 1500 ms on; the output may take one more stop-check interval to
    // end.
    ui.stopRequested = [this] { return clock.Now() >= 1500; };
    const auto result = SaveSystemLog(com, ui, Path("log.bin"));
    EXPECT_EQ(result.outcome, SystemLogResult::Outcome::Stopped);
    EXPECT_LE(clock.Now(), 1500u + CCom::kStopCheckMs);
    EXPECT_EQ(ReadFileBytes(Path("log.bin")), "an older log");
    // Only the older log is left in the folder, so no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(ui.openWindows, 0);
}

// The file is created before anything is sent, so a path that cannot be created ends the output
// with no write to the port.
TEST_F(SystemLogTest, OutputToAFileThatCannotBeCreatedSendsNothing) {
    OpenPort();
    const auto result = SaveSystemLog(com, ui, Path("no/such/folder/log.bin"));
    EXPECT_EQ(result.outcome, SystemLogResult::Outcome::FileError);
    // The heading, then the system's reason on a line of its own.
    const std::string heading = J("システムログ出力が保存できません\r\n");
    ASSERT_EQ(ui.Boxes().size(), 1u);
    // rfind at position 0 checks that the box starts with the heading.
    EXPECT_EQ(ui.Boxes()[0].rfind(heading, 0), 0u);
    // Only that a reason follows is checked, not its wording.
    EXPECT_GT(ui.Boxes()[0].size(), heading.size());
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(ui.openWindows, 0);
}

// --- decoding ---

TEST_F(SystemLogTest, DecodingChecksTheHeaderAndReadsWholeBlocks) {
    // 1000 + 24 = 1024 bytes; with the 2500-byte case below, bodies of one exact size and of an
    // uneven size are both read back whole.
    const std::string body1024 = std::string(1000, 'a') + std::string(24, '\n');
    struct Case {
        const char* name;
        std::string file;
        std::string message;
        std::string text;
    } cases[] = {
        {"header only", kHeader, J("システムログの復号化が完了し、指定のフォルダに保存しました。"), ""},
        {"1024-byte body", kHeader + Scrambled(body1024),
         J("システムログの復号化が完了し、指定のフォルダに保存しました。"), body1024},
        {"2500-byte body", kHeader + Scrambled(std::string(2500, 'z')),
         J("システムログの復号化が完了し、指定のフォルダに保存しました。"), std::string(2500, 'z')},
        {"plain header", "OvraSystemLog" + Scrambled("x"), J("Ovraのシステムログではありません。"), ""},
        {"short", kHeader.substr(0, 12), J("システムログのヘッダー読み出しができません"), ""},
    };
    // The short case cuts the header to 12 bytes, one short of the 13 it needs; the plain case
    // carries an unscrambled header and is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi u;
        const std::string in = Path("case.bin");
        // Removing the last case's output lets the existence check below reflect this case alone.
        std::filesystem::remove(Path("case.txt"));
        WriteFileBytes(in, c.file);
        const auto result = DecodeSystemLogFile(u, in);
        EXPECT_EQ(u.Boxes(), std::vector<std::string>{c.message});
        const bool ok = result.outcome == LogDecodeResult::Outcome::Decoded;
        EXPECT_EQ(std::filesystem::exists(Path("case.txt")), ok);
        if (ok) {
            EXPECT_EQ(ReadFileBytes(Path("case.txt")), c.text);
        }
        // Decoding never changes the input file, whatever the outcome.
        EXPECT_EQ(ReadFileBytes(in), c.file);
    }
}

TEST_F(SystemLogTest, DecodedNameNeverReplacesTheInput) {
    struct Case {
        const char* input;
        const char* output;
        bool named;
    } cases[] = {
        {"abc.log", "abc.txt", false},    {"SystemLog.bin", "SystemLog.txt", false},
        {"x.txt", "x.txt.txt", true},     // the usual name is the input itself
        {"logfile", "logfile.txt", true}, // no three-character extension
        {"a.tiff", "a.tiff.txt", true},   {"v1.2", "v1.2.txt", true},
    };
    const std::string file = kHeader + Scrambled("line\r\n");
    // When the output is not the usual swap of the extension, the message also names the file that
    // was saved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        RecordingUi u;
        WriteFileBytes(Path(c.input), file);
        const auto result = DecodeSystemLogFile(u, Path(c.input));
        EXPECT_EQ(result.textPath, Path(c.output));
        EXPECT_EQ(ReadFileBytes(Path(c.output)), "line\r\n");
        EXPECT_EQ(ReadFileBytes(Path(c.input)), file);
        std::string message = J("システムログの復号化が完了し、指定のフォルダに保存しました。");
        if (c.named) message += J("\r\n保存したファイル: ") + c.output;
        EXPECT_EQ(u.Boxes(), std::vector<std::string>{message});
    }
}

// A pure path function: nine bytes of UTF-8 count as three characters and are replaced, while a
// two-character extension is kept and ".txt" appended.
TEST(DecodedLogPath, ReplacesOnlyAThreeCharacterExtensionOfTheFileName) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/d/abc.log", "/d/abc.txt"},
        {"/d/a.b.bin", "/d/a.b.txt"},
        {"/d/v2.abc/log", "/d/v2.abc/log.txt"},                    // the dot is in the folder
        {"/d/x.\xE3\x83\xAD\xE3\x82\xB0\xE3\x81\x82", "/d/x.txt"}, // three characters of UTF-8
        {"/d/x.ab", "/d/x.ab.txt"},
        {"ab", "ab.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodedLogPath(c.in), c.out) << c.in;
}

TEST_F(SystemLogTest, DecodingOpensTheLogForReadingOnly) {
    const std::string in = Path("ro.bin");
    WriteFileBytes(in, kHeader + Scrambled("kept\r\n"));
    // A read-only input still decodes, as decoding only reads it.
    ASSERT_EQ(::chmod(in.c_str(), 0444), 0);
    const auto result = DecodeSystemLogFile(ui, in);
    EXPECT_EQ(result.outcome, LogDecodeResult::Outcome::Decoded);
    EXPECT_EQ(ReadFileBytes(Path("ro.txt")), "kept\r\n");

    RecordingUi u;
    // A missing file gives the read failure heading with no reason line after it.
    EXPECT_EQ(DecodeSystemLogFile(u, Path("missing.bin")).outcome, LogDecodeResult::Outcome::Failed);
    EXPECT_EQ(u.Boxes(), std::vector<std::string>{J("システムログ読み出しができません")});
}

TEST_F(SystemLogTest, DecodingDialogAndCancel) {
    // The recording UI has no file queued, so the open dialog gives nothing back and decoding ends
    // as Cancelled with no message.
    const auto result = RunLogDecoding(ui);
    EXPECT_EQ(result.outcome, LogDecodeResult::Outcome::Cancelled);
    EXPECT_TRUE(ui.Boxes().empty());
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    const FileDialogSpec& spec = ui.fileDialogs[0];
    EXPECT_EQ(spec.kind, FileDialogSpec::Kind::Open);
    EXPECT_EQ(spec.filter, J("Ovraシステムログ(*.bin)|*.bin|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(spec.proposedName, "SystemLog.bin");
    EXPECT_EQ(spec.defaultExtension, "bin");
    EXPECT_TRUE(spec.mustExist);
    EXPECT_TRUE(spec.title.empty());
    EXPECT_EQ(spec.startFolder, FileDialogSpec::StartFolder::Desktop);
}

// Two runs into one folder within a second: the log the other run saved
// while this one was receiving stays; this one says it could not save.
TEST_F(SystemLogTest, AFileThatAppearsWhileTheLogComesInIsNotReplaced) {
    OpenPort();
    const std::string path = Path("Ovra_syslog_20240131_235959.bin");
    // The scripted device writes the other run's file at the moment "logread" arrives, so the
    // target appears after the output began but before it is saved.
    line.Device([&](const std::string& l) {
        if (l == "logread") WriteFileBytes(path, "the other run's log");
        return l == "logread" ? std::string("boot\r\n") : std::string();
    });
    const auto result = SaveSystemLog(com, ui, path);
    // The save will not replace a file that appeared meanwhile; the other run's bytes stay as they
    // were.
    EXPECT_EQ(result.outcome, SystemLogResult::Outcome::FileError);
    EXPECT_EQ(ReadFileBytes(path), "the other run's log");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no temporary file left
    ASSERT_EQ(ui.Boxes().size(), 1u);
    // The box starts with the same heading used when a file cannot be created.
    EXPECT_EQ(ui.Boxes()[0].rfind(J("システムログ出力が保存できません\r\n"), 0), 0u);
}

} // namespace
