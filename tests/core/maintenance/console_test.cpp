// The console's line assembly, log save and command send.
#include <vector>

#include "core/maintenance/console.h"
#include "tests/core/maintenance/maintenance_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class ConsolePort : public MaintenanceTest {};

// Each case feeds its chunks in order to a fresh assembler, and entries[i] is what Feed returns
// for chunk i. Pending is the unterminated tail. In "a\rXb\r\n" the CR ends "a" and the byte right
// after it is dropped, so "Xb" yields "b".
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

// The 600-byte burst arrives at once and each ReadAvailable takes at most 255 bytes: 255 + 255 +
// 90 gives three ticks. The 10-byte lines that straddle a tick must be joined across chunks to
// make all 60 entries.
TEST_F(ConsolePort, ConsoleTicksTake255BytesEach) {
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

// Each entry is written with a CR LF after it. An empty list still succeeds and truncates the
// older file to zero bytes. A path in a folder that does not exist fails with one box that begins
// with the save error.
TEST_F(ConsolePort, ConsoleLogIsSavedInCp932WithCrLf) {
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

// 299 bytes plus the CR is the longest command sent. At 300 the command is refused whole, with a
// box and no write.
TEST_F(ConsolePort, ConsoleCommandIsSentWithItsCrOrRefusedWhole) {
    line.Device([](const std::string& l) { return l == "?" ? "ZEL\r\n" : ""; });
    EXPECT_EQ(SendConsoleCommand(com, ui, std::string(299, 'c')), ConsoleSendStatus::Sent);
    EXPECT_EQ(line.Writes().back(), std::string(299, 'c') + "\r");

    line.ClearWritten();
    EXPECT_EQ(SendConsoleCommand(com, ui, std::string(300, 'c')), ConsoleSendStatus::TooLong);
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(ui.Boxes(), Lines{J("コマンドが長すぎます。(299バイトまで)\r\nコマンドは送信しませんでした。")});

    // Discovery works, then the write fails: the console stops polling.
    line.Device([this](const std::string& l) {
        // The probe's "?" still gets its ZEL answer, so discovery succeeds. Every write after it
        // fails, which makes the command's own write the one that fails.
        if (l == "?") line.failWrites = true;
        return l == "?" ? "ZEL\r\n" : "";
    });
    EXPECT_EQ(SendConsoleCommand(com, ui, "his"), ConsoleSendStatus::WriteFailed);
}

} // namespace
