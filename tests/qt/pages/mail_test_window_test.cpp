// The mail sending test window: the device's lines, the result, the close question.
#include <QListWidget>
#include <QScrollBar>

#include "qt/app/ovra_win_dlg.h"
#include "qt/pages/trans_mail_test_dlg.h"
#include "desktop/pages/setup_flows.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/maint_fixture.h"
#include "tests/support/fixtures/sim_fixture.h"

using namespace mainttest;

namespace {

// Collects the row texts in list order so a case can compare its expected lines in one step.
QStringList Listed(const CDialogTransMailTest& window) {
    QStringList out;
    for (int i = 0; i < window.m_list->count(); ++i) out << window.m_list->item(i)->text();
    return out;
}

class MailTestWindow : public MaintGuiTest {
protected:
    // Runs the window; once "testmail" has gone out, the chunks arrive one
    // by one, each after the window has read the one before.
    int Run(CDialogTransMailTest& window, const std::vector<std::string>& chunks, std::function<void()> after = {}) {
        // The script runs while the window is modal, feeding the device's output as the window
        // would receive it.
        WhenModal([&, chunks, after] {
            // Nothing is fed until the window has written its command, so no chunk can arrive
            // before the window polls.
            ASSERT_TRUE(WaitUntil([&] { return line.Written() == "testmail\r"; }));
            for (const std::string& chunk : chunks) {
                line.After(0, chunk);
                // The next chunk waits until the queue is drained or the window has closed, so a
                // chunk fed after the window closed cannot hang the wait.
                ASSERT_TRUE(WaitUntil([&] { return line.Queued() == 0 || !window.isVisible(); }));
            }
            if (after) after();
        });
        return window.DoModal();
    }
};

TEST_F(MailTestWindow, ListsTheDeviceLinesAndJudgesTheResultAtTheIdleLine) {
    const std::string idle = J("RING 待機中・・・\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        QStringList listed;
        int result;
        const char* message;
    };
    // Each case is judged at the idle line. Result 0 gives the success message, while any other
    // number, or no result line at all (kept as -1), gives the failure message. Surrounding spaces
    // are trimmed and empty lines add no rows, and a line split as "Res" and "ult:0" lists once.
    const Case cases[] = {
        {"result 0 and idle in one chunk",
         {"SMTP connect\r\nResult:0\r\n" + idle},
         {U("SMTP connect"), U("Result:0"), U("RING 待機中・・・")},
         0,
         "正常にメール送信が完了しました。"},
        {"result 3, trimmed",
         {"  Result: 3  \r\n\r\n\r\n", idle},
         {U("Result: 3"), U("RING 待機中・・・")},
         3,
         "メール送信が異常終了しました。"},
        {"line split across reads",
         {"Res", "ult:0\r\n", idle},
         {U("Result:0"), U("RING 待機中・・・")},
         0,
         "正常にメール送信が完了しました。"},
        {"idle without a result", {idle}, {U("RING 待機中・・・")}, -1, "メール送信が異常終了しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no shown messages, no written bytes and an open port.
        frame::testing::ClearShown();
        line.ClearWritten();
        OpenPort();
        TestWindow<CDialogTransMailTest, TransMailTestLogic> window(theApp.m_context);
        // After judging at the idle line, the window closes itself with IDCANCEL.
        EXPECT_EQ(Run(window, c.chunks), IDCANCEL);
        EXPECT_EQ(Listed(window), c.listed);
        EXPECT_EQ(window.TheLogic().m_session.m_nResult, c.result);
        EXPECT_EQ(Shown(), std::vector<QString>{U(c.message)});
        EXPECT_TRUE(theApp.m_com.IsOpen()) << "the port stays open";
    }
}

TEST_F(MailTestWindow, NewestLineIsScrolledToTheTop) {
    OpenPort();
    std::string many;
    // Forty lines arrive in one chunk, more than the list shows at once.
    for (int i = 0; i < 40; ++i) many += "progress " + std::to_string(i) + "\r\n";
    TestWindow<CDialogTransMailTest, TransMailTestLogic> window(theApp.m_context);
    int topRow = -1;
    Run(window, {many}, [&] {
        // The row under the list's top-left corner is its top visible row.
        topRow = window.m_list->row(window.m_list->itemAt(QPoint(2, 2)));
        window.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(window.m_list->count(), 40);
    // The list cannot scroll past its end: the newest line is as high as it goes.
    EXPECT_GT(topRow, 20);
    EXPECT_EQ(window.m_list->verticalScrollBar()->value(), window.m_list->verticalScrollBar()->maximum());
}

TEST_F(MailTestWindow, EscapeAsksNoGoesOnYesLeavesLaterOutputQueued) {
    OpenPort();
    TestWindow<CDialogTransMailTest, TransMailTestLogic> window(theApp.m_context);
    bool openAfterNo = false;
    const int result = Run(window, {"Result:0\r\n"}, [&] {
        // No to the question keeps the window open, and Return pressed in between must neither
        // close nor confirm it.
        frame::testing::SetNextAnswer(false);
        Key(&window, Qt::Key_Escape);
        Key(&window, Qt::Key_Return); // Enter does nothing
        openAfterNo = window.isVisible();
        // Output that arrives after No is still read and listed as a second row.
        line.After(0, "still sending\r\n");
        ASSERT_TRUE(WaitUntil([&] { return window.m_list->count() == 2; })) << "polling goes on after No";
        frame::testing::SetNextAnswer(true);
        window.close(); // the close box asks the same
        // This is fed after Yes has closed the window. With polling stopped it stays queued, which
        // is checked after the 300 ms spin below.
        line.After(0, J("RING 待機中・・・\r\n"));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(openAfterNo);
    const QString question = U("メール送信が完了していません。\r\n本当に終了しますか？");
    // Escape and the close box each asked the question once.
    EXPECT_EQ(Shown(), (std::vector<QString>{question, question}));
    Spin(300);
    EXPECT_EQ(line.Queued(), J("RING 待機中・・・\r\n").size());
}

TEST_F(MailTestWindow, WithoutAnOpenPortTheWindowSaysSoAndCloses) {
    TestWindow<CDialogTransMailTest, TransMailTestLogic> window(theApp.m_context);
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    Spin(300);
    // Without an open port nothing is written, and only the not-connected message shows.
    EXPECT_TRUE(line.Written().empty());
    EXPECT_EQ(Shown(), std::vector<QString>{U("Ovraが接続されていません。")});
}

// No port open (a start without a device, or an operation that closed it):
// the command finds the device first, as every device command does, and
// says so when there is none instead of doing nothing.
TEST_F(MailTestWindow, MenuCommandRunsDiscoveryFirst) {
    const QString question = U("メール送信の動作確認をします。\r\nよろしいですか？");
    frame::testing::SetNextAnswer(true);
    pages::RunMailTest(theApp.m_context); // no device answers
    // Discovery sends "?" first; with no device answering, "testmail" is never sent.
    EXPECT_EQ(line.Written(), "?\r");
    EXPECT_EQ(Shown(), (std::vector<QString>{question, U("Ovraに接続できません。")}));

    frame::testing::ClearShown();
    line.ClearWritten();
    // The responder answers "testmail" with a success result followed by the idle line.
    Answer([](const std::string& cmd) {
        return cmd == "testmail" ? "Result:0\r\n" + J("RING 待機中・・・\r\n") : std::string();
    });
    frame::testing::SetNextAnswer(true);
    pages::RunMailTest(theApp.m_context);
    EXPECT_EQ(line.Written(), "?\rtestmail\r");
    EXPECT_EQ(Shown(), (std::vector<QString>{question, U("正常にメール送信が完了しました。")}));
}

TEST_F(MailTestWindow, MenuCommandAsksFirst) {
    OpenPort();
    Answer([](const std::string& cmd) {
        return cmd == "testmail" ? "Result:0\r\n" + J("RING 待機中・・・\r\n") : std::string();
    });
    frame::testing::SetNextAnswer(false);
    pages::RunMailTest(theApp.m_context);
    // No to the confirmation sends nothing at all, not even discovery.
    EXPECT_TRUE(line.Written().empty()) << "No: nothing sent";
    frame::testing::SetNextAnswer(true);
    pages::RunMailTest(theApp.m_context);
    // Even with the port already open, the Yes run sends "?" before "testmail".
    EXPECT_EQ(line.Written(), "?\rtestmail\r");
    EXPECT_EQ(Shown(), (std::vector<QString>{U("メール送信の動作確認をします。\r\nよろしいですか？"),
                                             U("メール送信の動作確認をします。\r\nよろしいですか？"),
                                             U("正常にメール送信が完了しました。")}));
}

// The whole command against the simulated device on a pseudo-terminal.
class MailTestOnTheSimulator : public MaintSimTest {};

TEST_F(MailTestOnTheSimulator, MenuCommandShowsTheDeviceResult) {
    SimConfig config;
    config.lineGapMs = 20;
    config.mailResult = 3;
    SimInProcess sim(config);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    ASSERT_TRUE(theApp.m_com.Connect());
    frame::testing::SetNextAnswer(true);
    pages::RunMailTest(theApp.m_context);
    EXPECT_EQ(Shown(), (std::vector<QString>{U("メール送信の動作確認をします。\r\nよろしいですか？"),
                                             U("メール送信が異常終了しました。")}));
    const auto received = sim.Received();
    // The command reaches the device exactly once.
    EXPECT_EQ(std::count(received.begin(), received.end(), "testmail"), 1);
}

} // namespace
