// The mail sending test's line handling: progress lines, the result, the
// idle line, and its command on the port.
#include <vector>

#include "core/maintenance/mail_test.h"
#include "tests/core/maintenance/maintenance_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class MailTestPort : public MaintenanceTest {};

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

TEST_F(MailTestPort, MailTestSendsItsCommandAndPollsWithoutWaiting) {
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
TEST_F(MailTestPort, MailTestDiscardsInputQueuedBeforeItsCommand) {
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

} // namespace
