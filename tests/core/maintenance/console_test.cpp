// The mail test's line handling, the console's line assembly, log save and
// command send, and the product serial number.
#include <functional>
#include <vector>

#include "core/maintenance/console.h"
#include "core/maintenance/mail_test.h"
#include "core/maintenance/serial_number.h"
#include "tests/core/maintenance/maintenance_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// --- mail sending test ---

TEST(MailTestSession, ListsLinesAndJudgesTheResultAtTheIdleLine) {
    const std::string ok = J("正常にメール送信が完了しました。");
    const std::string failed = J("メール送信が異常終了しました。");
    const std::string idle = J("RING 待機中・・・");
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        Lines lines;
        int result;
        std::string message; // empty: not finished
    } cases[] = {
        {"result and idle in one chunk", {"Result:0\r\n" + idle + "\r\n"}, {"Result:0", idle}, 0, ok},
        {"failure number", {"Result: 3\r\n", idle + "\r\n"}, {"Result: 3", idle}, 3, failed},
        {"trimmed before parsing", {"   Result:0   \r\n" + idle + "\r\n"}, {"Result:0", idle}, 0, ok},
        {"line split over reads", {"Res", "ult:0\r\n", idle + "\r\n"}, {"Result:0", idle}, 0, ok},
        {"blank lines", {"\r\n\r\n  \r\nsending\r\n\r\n"}, {"sending"}, -1, ""},
        {"idle without result", {idle + "\r\n"}, {idle}, -1, failed},
        {"not at the start", {"xResult:0\r\n" + idle + "\r\n"}, {"xResult:0", idle}, -1, failed},
        // Only a whole number is a result; anything else fails the test,
        // whatever number it starts with or came before.
        {"no number", {"Result:-0\r\nResult:abc\r\n" + idle + "\r\n"}, {"Result:-0", "Result:abc", idle}, -1, failed},
        {"number followed by more", {"Result:0x\r\n" + idle + "\r\n"}, {"Result:0x", idle}, -1, failed},
        {"a good result, then a garbled one", {"Result:0\r\nResult:0 1\r\n" + idle + "\r\n"},
         {"Result:0", "Result:0 1", idle}, -1, failed},
        {"a control byte in the number", {std::string("Result:0\x01" "5\r\n") + idle + "\r\n"},
         {"Result:0\x01" "5", idle}, -1, failed},
        {"a sign", {"Result:+0\r\n" + idle + "\r\n"}, {"Result:+0", idle}, -1, failed},
        {"output after the idle line is left", {idle + "\r\nlater\r\n"}, {idle}, -1, failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailTestSession session;
        Lines lines;
        MailTestPoll last;
        for (const auto& chunk : c.chunks) {
            ASSERT_FALSE(last.finished);
            last = session.Feed(chunk);
            lines.insert(lines.end(), last.lines.begin(), last.lines.end());
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(session.m_nResult, c.result);
        EXPECT_EQ(last.finished, !c.message.empty());
        EXPECT_EQ(last.message, c.message);
        EXPECT_EQ(last.success, c.message == ok);
    }
}

class MaintenancePortTest : public MaintenanceTest {};

TEST_F(MaintenancePortTest, MailTestSendsItsCommandAndPollsWithoutWaiting) {
    OpenPort();
    MailTestSession session;
    session.Start(com);
    EXPECT_EQ(line.Written(), "testmail\r");
    EXPECT_TRUE(session.Poll(com).lines.empty()); // nothing yet: returns at once
    EXPECT_EQ(clock.Now(), 0u);
    line.At(0, "Result:0\r\n" + J("RING 待機中・・・\r\n"));
    EXPECT_TRUE(session.Poll(com).finished);
}

// An idle line already queued (left by an apply whose restart wait ran
// out, say) belongs to no test: it must not end this one at its first poll.
TEST_F(MaintenancePortTest, MailTestDiscardsInputQueuedBeforeItsCommand) {
    OpenPort();
    line.At(0, J("RING 待機中・・・\r\n"));
    MailTestSession session;
    session.Start(com);
    EXPECT_EQ(line.Written(), "testmail\r");
    const MailTestPoll first = session.Poll(com);
    EXPECT_FALSE(first.finished);
    EXPECT_TRUE(first.lines.empty());
    line.At(clock.Now() + 200, "Result:0\r\n" + J("RING 待機中・・・\r\n"));
    clock.Advance(200);
    const MailTestPoll last = session.Poll(com);
    EXPECT_TRUE(last.finished);
    EXPECT_TRUE(last.success);
}

// --- console ---

TEST(ConsoleLineAssembler, SplitsChunksIntoTrimmedEntries) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<Lines> entries; // per chunk
        std::string pending;
    } cases[] = {
        {"one line", {"OK\r\n"}, {{"OK"}}, ""},
        {"line over two ticks", {"AB", "C\r\n"}, {{}, {"ABC"}}, ""},
        {"CR at the end of a chunk", {"one\r", "\ntwo\r\n"}, {{"one"}, {"two"}}, ""},
        {"blank lines", {"\r\n\r\n"}, {{}}, ""},
        {"blanks around", {"  text  \r\n"}, {{"text"}}, ""},
        {"byte after CR dropped", {"a\rXb\r\n"}, {{"a", "b"}}, ""},
        {"rest kept as is", {"x\r\n  y"}, {{"x"}}, "  y"},
        {"tabs and form feeds", {"\t\v\fz\f\r\n"}, {{"z"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleLineAssembler assembler;
        for (std::size_t i = 0; i < c.chunks.size(); ++i) EXPECT_EQ(assembler.Feed(c.chunks[i]), c.entries[i]);
        EXPECT_EQ(assembler.Pending(), c.pending);
    }
}

TEST_F(MaintenancePortTest, ConsoleTicksTake255BytesEach) {
    OpenPort();
    std::string burst;
    for (int i = 0; i < 60; ++i) burst += "line " + std::to_string(i % 10) + "..\r\n"; // 600 bytes
    ASSERT_EQ(burst.size(), 600u);
    line.At(0, burst);
    ConsoleLineAssembler assembler;
    Lines all;
    int ticks = 0;
    std::string chunk;
    while (com.ReadAvailable(chunk)) {
        ++ticks;
        const Lines got = assembler.Feed(chunk);
        all.insert(all.end(), got.begin(), got.end());
    }
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(all.size(), 60u);
    EXPECT_EQ(all[59], "line 9..");
    EXPECT_EQ(assembler.Pending(), "");
}

TEST_F(MaintenancePortTest, ConsoleLogIsSavedInCp932WithCrLf) {
    const Lines entries{"12:00:00 OK", J("12:00:01 受信完了")};
    EXPECT_TRUE(SaveConsoleLog(ui, Path("log.txt"), entries));
    EXPECT_EQ(ReadFileBytes(Path("log.txt")), "12:00:00 OK\r\n" + J("12:00:01 受信完了") + "\r\n");

    WriteFileBytes(Path("empty.txt"), "old");
    EXPECT_TRUE(SaveConsoleLog(ui, Path("empty.txt"), {}));
    EXPECT_EQ(ReadFileBytes(Path("empty.txt")), "");
    EXPECT_TRUE(ui.Boxes().empty());

    EXPECT_FALSE(SaveConsoleLog(ui, Path("missing/log.txt"), entries));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].rfind(J("ログファイルが保存できません。"), 0), 0u);
}

TEST_F(MaintenancePortTest, ConsoleCommandIsSentWithItsCrOrRefusedWhole) {
    line.Device([](const std::string& l) { return l == "?" ? "ZEL\r\n" : ""; });
    EXPECT_EQ(SendConsoleCommand(com, ui, std::string(299, 'c')), ConsoleSendStatus::Sent);
    EXPECT_EQ(line.Writes().back(), std::string(299, 'c') + "\r");

    line.ClearWritten();
    EXPECT_EQ(SendConsoleCommand(com, ui, std::string(300, 'c')), ConsoleSendStatus::TooLong);
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(ui.Boxes(), Lines{J("コマンドが長すぎます。(299バイトまで)\r\nコマンドは送信しませんでした。")});

    // Discovery works, then the write fails: the console stops polling.
    line.Device([this](const std::string& l) {
        if (l == "?") line.failWrites = true;
        return l == "?" ? "ZEL\r\n" : "";
    });
    EXPECT_EQ(SendConsoleCommand(com, ui, "his"), ConsoleSendStatus::WriteFailed);
}

// --- product serial number ---

TEST_F(MaintenancePortTest, SerialNumberReadGivesNothingWhenTheDeviceDoesNotAnswer) {
    OpenPort();
    line.Reply("");
    EXPECT_EQ(ReadSerialNumber(com), std::nullopt);
    line.Reply("[38]=A12345\r\n");
    EXPECT_EQ(ReadSerialNumber(com), "A12345");
    line.Reply("[38]=ERROR\r\n"); // a number that really is "ERROR"
    EXPECT_EQ(ReadSerialNumber(com), "ERROR");
    EXPECT_EQ(line.Writes(), (Lines{"[38]?\r", "[38]?\r", "[38]?\r"}));
}

TEST_F(MaintenancePortTest, SerialNumberIsWrittenCommittedAndReported) {
    OpenPort();
    com.m_bVerifyWrites = false; // the exchange of --no-verify: nothing is read back
    line.Device([](const std::string&) { return "OK\r\n"; });
    EXPECT_EQ(WriteSerialNumber(com, ui, ""), SerialWrite::Written);
    EXPECT_EQ(WriteSerialNumber(com, ui, std::string(92, '9')), SerialWrite::Written);
    EXPECT_EQ(line.Writes(), (Lines{"[38]=\r", "write\r", "[38]=" + std::string(92, '9') + "\r", "write\r"}));
    EXPECT_EQ(ui.Boxes(), (Lines{J("製品連番[]を書き込みました。"),
                                 J("製品連番[") + std::string(92, '9') + J("]を書き込みました。")}));
    // The next bulk write sends the new number back, not the one read before.
    EXPECT_EQ(com.m_values[kItemSerialNumber], std::string(92, '9'));
}

TEST_F(MaintenancePortTest, SerialNumberThatCouldNotBeReadBackIsRefused) {
    OpenPort();
    EXPECT_EQ(WriteSerialNumber(com, ui, std::string(93, '9')), SerialWrite::TooLong);
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(ui.Boxes(), Lines{J("製品連番が長すぎます。(92バイトまで)\r\n書き込みませんでした。")});

    // A device that does not confirm: no message.
    RecordingUi u;
    line.Reply("NG\r\n");
    EXPECT_EQ(WriteSerialNumber(com, u, "A1"), SerialWrite::NotConfirmed);
    EXPECT_EQ(line.Writes(), Lines{"[38]=A1\r"});
    EXPECT_TRUE(u.Boxes().empty());
}

// A device that keeps slot 38 in `held` once "write" commits it, unless it
// keeps its old number; its answers to "[38]?" pass through `noise` (the
// n-th answer, from 1, as it arrives on the line).
struct SerialDevice {
    std::string held = "OLD-1";
    std::string pending;
    bool keepsOld = false;
    int answers = 0;
    std::function<std::string(int, std::string)> noise = [](int, std::string a) { return a; };

    std::string Answer(const std::string& l) {
        if (l == "[38]?") return noise(++answers, "[38]=" + held + "\r\n");
        if (l.rfind("[38]=", 0) == 0) {
            pending = l.substr(5);
            return "OK\r\n";
        }
        if (l == "write") {
            if (!keepsOld) held = pending;
            return "OK\r\n";
        }
        return {};
    }
};

TEST_F(MaintenancePortTest, SerialNumberIsReadBackAndADifferenceNamed) {
    // The n-th answer to "[38]?" with its byte at `at` lost or doubled.
    const auto lose = [](int n, std::size_t at) {
        return [n, at](int answer, std::string a) { return answer == n ? a.erase(at, 1) : a; };
    };
    const auto twice = [](int n, std::size_t at) {
        return [n, at](int answer, std::string a) { return answer == n ? a.insert(at, 1, a[at]) : a; };
    };
    struct Case {
        const char* what;
        bool keepsOld;
        std::function<std::string(int, std::string)> noise;
        SerialWrite result;
        int reads;
        std::string box;
    };
    const std::string written = J("製品連番[SN-42]を書き込みました。");
    const Case cases[] = {
        {"taken", false, nullptr, SerialWrite::Written, 1, written},
        {"taken, first answer lost a byte", false, lose(1, 7), SerialWrite::Written, 2, written},
        {"taken, first answer doubled a byte", false, twice(1, 6), SerialWrite::Written, 2, written},
        {"kept the old number", true, nullptr, SerialWrite::Unverified, 2,
         J("製品連番[SN-42]を書き込みましたが、Ovraから読み返した値が違います。\r\n") +
             "[38]: sent SN-42, device holds OLD-1"},
        {"answers never agree", false, [](int n, std::string a) { return a.insert(5, std::string(n, 'x')); },
         SerialWrite::Unverified, 3,
         J("製品連番[SN-42]を書き込みましたが、Ovraから読み返せなかったため、書き込めたか確かめられませんでした。")},
    };
    for (const Case& c : cases) {
        OpenPort();
        SerialDevice device;
        device.keepsOld = c.keepsOld;
        if (c.noise) device.noise = c.noise;
        line.Device([&device](const std::string& l) { return device.Answer(l); });
        RecordingUi u;
        com.SetUserInterface(u);
        com.m_values[kItemSerialNumber] = "OLD-1";
        EXPECT_EQ(WriteSerialNumber(com, u, "SN-42"), c.result) << c.what;
        EXPECT_EQ(device.answers, c.reads) << c.what;
        EXPECT_EQ(u.Boxes(), Lines{c.box}) << c.what;
        // Only a number the device holds goes with the next bulk write.
        EXPECT_EQ(com.m_values[kItemSerialNumber], c.result == SerialWrite::Written ? "SN-42" : "OLD-1") << c.what;
        com.SetUserInterface(ui);
    }
}

} // namespace
