// How a running device operation answers the user's request to close its
// window: the rule every front's message window hands the request to, and
// the operations of windows that show no message window of their own.
#include <functional>

#include "core/platform/codepage.h"
#include "desktop/maintenance/debug.h"
#include "desktop/maintenance/serial_no_edit.h"
#include "desktop/wait_close.h"
#include "desktop/window_texts.h"
#include "tests/support/drivers/desktop_driver.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fakes/table_device.h"

using namespace desktoptest;

namespace {

// Two requests in a row: a stop is asked for once, and the window keeps
// saying it is stopping, whatever progress the operation reports meanwhile.
TEST(WaitCloseRule, StopsOnceWhereItCanAndSaysWhyWhereItCannot) {
    struct Case {
        const char* name;
        bool offerStop;
        const char* why; // null: the rule's own
        const char* answer;
        const char* progressAfter;
    };
    const Case cases[] = {
        {"no stop", false, nullptr, TXT_MESSAGE_CANNOT_STOP, "受信 10 バイト"},
        {"a write", false, TXT_WAIT_CANNOT_STOP, TXT_WAIT_CANNOT_STOP, "受信 10 バイト"},
        {"stop offered", true, nullptr, TXT_MESSAGE_STOPPING, TXT_MESSAGE_STOPPING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitCloseRule rule = c.why ? WaitCloseRule(c.why) : WaitCloseRule();
        int stops = 0;
        if (c.offerStop) rule.OfferStop([&stops] { ++stops; });
        EXPECT_EQ(rule.ProgressLine("受信 5 バイト"), "受信 5 バイト");
        EXPECT_EQ(rule.OnCloseRequest(), c.answer);
        EXPECT_EQ(rule.OnCloseRequest(), c.answer);
        EXPECT_EQ(stops, c.offerStop ? 1 : 0);
        EXPECT_EQ(rule.ProgressLine("受信 10 バイト"), c.progressAfter);
    }
}

// The console's operations and the serial number window show no message
// window, yet a close request at any of their exchanges is answered: what
// the window would show is there from the first exchange to the last, a
// write says why it cannot stop, and nothing is left once the operation
// has ended.
class OperationWithoutMessageWindow : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        Plug();
        ASSERT_TRUE(com.Open("COM1"));
        // At each exchange, what a close request would show then.
        const auto table = line.CurrentDevice();
        line.Device([this, table](const std::string& text) {
            asked.push_back({text, platform::Cp932ToUtf8(ui.CloseAnswer())});
            return table(text);
        });
    }
    // What a close request would show at each command whose text starts
    // with `prefix`, in order.
    std::vector<std::string> AnswersAt(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& a : asked)
            if (a.first.rfind(prefix, 0) == 0) out.push_back(a.second);
        return out;
    }

    TableDevice device{line};
    std::vector<std::pair<std::string, std::string>> asked; // command, answer
};

const std::string kBusy = TXT_MESSAGE_BUSY;
const std::string kWhyRead = kBusy + "\n" + TXT_MESSAGE_CANNOT_STOP;
const std::string kWhyWrite = kBusy + "\n" + TXT_WAIT_CANNOT_STOP;

TEST_F(OperationWithoutMessageWindow, ConsoleOperationsAnswerACloseAtEveryExchange) {
    struct Case {
        const char* name;
        int command;
        const char* exchange; // the commands watched
        std::string answer;
    };
    const Case cases[] = {
        {"clock read", ID_CONSOLE_READ_CLOCK, "T?", kWhyRead},
        {"clock set", ID_CONSOLE_SET_CLOCK, "T", kWhyRead},
        {"file transfer: the reads before", ID_CONSOLE_SEND_FILE, "rdsetup", kWhyWrite},
        {"file transfer: the table", ID_CONSOLE_SEND_FILE, "[", kWhyWrite},
        {"serial number: discovery", ID_CONSOLE_SERIAL_NO, "?", kWhyRead},
    };
    TempDir dir;
    const std::string file = dir.File("ring.txt");
    WriteFileBytes(file, J("[その他の設定]\r\n着信ベル回数=5\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        ui.files.push_back(file);
        UserScript user(windows);
        user.Then([&](Win& d) {
            Click(d, c.command);
            EXPECT_EQ(ui.CloseAnswer(), "") << "nothing left after the operation";
            Click(d, IDCANCEL);
        });
        if (c.command == ID_CONSOLE_SERIAL_NO) user.Then([](Win& d) { Click(d, IDCANCEL); });
        DebugLogic console(ctx);
        Run(console);
        const auto answers = AnswersAt(c.exchange);
        ASSERT_FALSE(answers.empty());
        for (const auto& a : answers) EXPECT_EQ(a, c.answer);
    }
    EXPECT_EQ(device.table[kItemRingCount], "5") << "the transfer wrote the table";
}

TEST_F(OperationWithoutMessageWindow, SerialNumberWindowAnswersACloseDuringItsReadAndItsWrite) {
    UserScript user(windows);
    user.Then([](Win& d) {
        Type(d, IDC_SERIAL_NO, "SN-7");
        Click(d, IDC_SERIAL_WRITE);
        Click(d, IDCANCEL);
    });
    SerialNoEditLogic window(ctx);
    Run(window);
    // The opening's read, then the write's read back.
    EXPECT_EQ(AnswersAt("[38]?"), (std::vector<std::string>{kWhyRead, kWhyWrite}));
    EXPECT_EQ(AnswersAt("[38]="), std::vector<std::string>{kWhyWrite});
    EXPECT_EQ(AnswersAt("write"), std::vector<std::string>{kWhyWrite});
    EXPECT_EQ(device.table[kItemSerialNumber], "SN-7");
    EXPECT_EQ(ui.CloseAnswer(), "");
}

} // namespace
