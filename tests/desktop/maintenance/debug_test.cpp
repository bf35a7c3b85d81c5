// The maintenance console's logic: the device's lines as they come in, the
// typed command, the keyboard's place, the log save, and the polling around
// the maintenance operations, against a device answering from its table.
#include <functional>
#include <string>
#include <vector>

#include "desktop/maintenance/debug.h"
#include "tests/support/drivers/desktop_driver.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fakes/table_device.h"

using namespace desktoptest;

namespace {

class ConsoleLogic : public DesktopTest {
protected:
    ConsoleLogic() {
        clock.SetLocalTime(2026, 12, 12, 9, 5, 3);
        Plug();
    }
    // The console over the port the last operation left open; `steps` act on
    // it, then it is closed. Gives what its list showed.
    std::vector<std::string> Run(std::function<void(Win&)> steps) {
        std::vector<std::string> shown;
        UserScript user(windows);
        user.Then([&](Win& d) {
            steps(d);
            shown = d.view.lines[IDC_CONSOLE_OUTPUT];
            Click(d, IDCANCEL);
        });
        DebugLogic console(ctx);
        EXPECT_EQ(DesktopTest::Run(console), IDCANCEL);
        return shown;
    }
    // The device found, as by the operation that opened the console.
    void Open() { ASSERT_TRUE(com.Connect()); }
    // Bytes from the device, then the polling's next tick.
    void Arrive(Win& d, const std::string& bytes) {
        line.After(0, bytes);
        d.Tick(DebugLogic::kPollTimer);
    }
    bool Polling(Win& d) const { return d.view.timers.count(DebugLogic::kPollTimer) == 1; }
    // The lines written after discovery's "?".
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const std::string& w : line.Writes())
            if (w != "?\r") out.push_back(w);
        return out;
    }

    TableDevice device{line};
};

TEST_F(ConsoleLogic, OpensPollingWithTheKeyboardInTheCommandLine) {
    Open();
    Run([&](Win& d) {
        EXPECT_EQ(d.view.timers.at(DebugLogic::kPollTimer), 200);
        EXPECT_EQ(d.view.focused, IDC_CONSOLE_COMMAND);
        EXPECT_EQ(Text(d, IDC_CONSOLE_COMMAND), "");
    });
}

TEST_F(ConsoleLogic, TicksShowTheDevicesLinesStampedAndTrimmed) {
    Open();
    const auto shown = Run([&](Win& d) {
        Arrive(d, "OK\r\n");
        Arrive(d, "AB");
        clock.Advance(2000); // a line is stamped when its end comes
        Arrive(d, "C\r\n\r\n\r\n  two blanks  \r");
        Arrive(d, "\n" + J("受信完了") + "\r\n");
        EXPECT_TRUE(Polling(d));
    });
    EXPECT_EQ(shown,
              (std::vector<std::string>{"09:05:03 OK", "09:05:05 ABC", "09:05:05 two blanks", "09:05:05 受信完了"}));
}

// The send button and Enter send the typed line; its answer comes in through
// the polling, and the command stays selected for the next one.
TEST_F(ConsoleLogic, SendAndEnterSendTheCommandAndItsAnswerComesIn) {
    Open();
    for (int how : {IDC_CONSOLE_SEND, IDOK}) {
        SCOPED_TRACE(how);
        line.ClearWritten();
        const auto shown = Run([&](Win& d) {
            Type(d, IDC_CONSOLE_COMMAND, "ver");
            d.view.focused = 0;
            Click(d, how);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(d.view.focused, IDC_CONSOLE_COMMAND);
            EXPECT_TRUE(d.view.selected);
            EXPECT_EQ(Text(d, IDC_CONSOLE_COMMAND), "ver");
            d.Tick(DebugLogic::kPollTimer);
        });
        EXPECT_EQ(Sent(), std::vector<std::string>{"ver\r"});
        EXPECT_EQ(shown, std::vector<std::string>{"09:05:03 Version 1.3 (console)"});
    }
    EXPECT_TRUE(Shown().empty());
}

// The list only shows: the keyboard it would take goes back to the command
// line, its text selected; a click into the command line itself leaves the
// caret where the user put it.
TEST_F(ConsoleLogic, ListHandsTheKeyboardToTheCommandLine) {
    Open();
    Run([&](Win& d) {
        Type(d, IDC_CONSOLE_COMMAND, "T?");
        d.view.focused = IDC_CONSOLE_SEND;
        d.view.selected = false;
        d.logic.OnFocus(d.view, IDC_CONSOLE_OUTPUT);
        EXPECT_EQ(d.view.focused, IDC_CONSOLE_COMMAND);
        EXPECT_TRUE(d.view.selected);

        d.view.selected = false;
        d.logic.OnFocus(d.view, IDC_CONSOLE_COMMAND);
        EXPECT_FALSE(d.view.selected);
    });
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ConsoleLogic, TooLongCommandIsRefusedWholeAndThePollingGoesOn) {
    Open();
    Run([&](Win& d) {
        d.view.SetText(IDC_CONSOLE_COMMAND, std::string(kMaxConsoleCommandBytes + 1, 'A'));
        Click(d, IDC_CONSOLE_SEND);
        EXPECT_TRUE(Polling(d));
    });
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].rfind("コマンドが長すぎます。", 0), 0u) << Shown()[0];
}

// A device that goes away under the polling is told once in the list; the
// polling rests until a typed command finds the device again.
TEST_F(ConsoleLogic, DeviceGoneIsToldOnceAndACommandBringsThePollingBack) {
    Open();
    const auto shown = Run([&](Win& d) {
        Arrive(d, "first\r\n");
        line.Unplug();
        d.Tick(DebugLogic::kPollTimer);
        EXPECT_FALSE(Polling(d));

        line.UnplugAt(UINT64_MAX); // plugged in again
        Type(d, IDC_CONSOLE_COMMAND, "ver");
        Click(d, IDC_CONSOLE_SEND);
        EXPECT_TRUE(Polling(d));
        d.Tick(DebugLogic::kPollTimer);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"09:05:03 first", "09:05:03 Ovraが接続されていません。",
                                               "09:05:03 Version 1.3 (console)"}));
    EXPECT_TRUE(Shown().empty());
}

// Each maintenance command finds the device first and polls again after it;
// what reaches the device and what the user is told.
TEST_F(ConsoleLogic, OperationsSendTheirCommandAndThePollingResumes) {
    struct Case {
        const char* name;
        int command;
        bool answer; // to the question asked first
        std::vector<std::string> sent;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"clock read", ID_CONSOLE_READ_CLOCK, true, {"T?\r"}, {"時計の内容は 2000/01/01 00:00:00 です。"}},
        {"clock set", ID_CONSOLE_SET_CLOCK, true, {"T=26,12,12,09,05,03\r", "T?\r"}, {"時刻校正をしました。"}},
        {"erase refused",
         ID_CONSOLE_ERASE,
         true,
         {"erase\r"},
         {"Ovraの設定値を削除します。\r\nよろしいですか？",
          "Ovra設定ファイル初期化要求の応答が受け取れませんでした。"}},
        {"erase declined", ID_CONSOLE_ERASE, false, {}, {"Ovraの設定値を削除します。\r\nよろしいですか？"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearShown();
        line.ClearWritten();
        ui.answers = {c.answer};
        Run([&](Win& d) {
            Click(d, c.command);
            EXPECT_TRUE(Polling(d));
        });
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Shown(), c.shown);
        com.Close();
    }
}

// Without the device the operation is not run, and the polling stays off
// until something has found the device again.
TEST_F(ConsoleLogic, OperationWithoutTheDeviceLeavesThePollingOff) {
    line.Device([](const std::string&) { return std::string(); });
    Run([&](Win& d) {
        Click(d, ID_CONSOLE_READ_CLOCK);
        EXPECT_FALSE(Polling(d));
    });
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Ovraに接続できません。"});
}

TEST_F(ConsoleLogic, SerialNumberWindowOpensOverTheConsole) {
    Open();
    UserScript user(windows);
    user.Then([](Win& d) { Click(d, ID_CONSOLE_SERIAL_NO); });
    user.Then([](Win& d) {
        EXPECT_EQ(d.Id(), IDD_SERIAL_NO_EDIT);
        EXPECT_EQ(Text(d, IDC_SERIAL_NO), "SN-0042");
        Click(d, IDCANCEL);
    });
    user.Then([](Win& d) {
        EXPECT_EQ(d.Id(), IDD_DEBUG);
        EXPECT_EQ(d.view.timers.count(DebugLogic::kPollTimer), 1u) << "polling again";
        Click(d, IDCANCEL);
    });
    DebugLogic console(ctx);
    EXPECT_EQ(DesktopTest::Run(console), IDCANCEL);
}

// The log is saved as the list shows it, CP932 with CR LF; the keyboard goes
// back to the command line and the polling goes on.
TEST_F(ConsoleLogic, LogIsSavedAsShown) {
    TempDir dir;
    Open();
    ui.files = {dir / "log.txt"};
    Run([&](Win& d) {
        Arrive(d, "OK\r\n");
        Arrive(d, J("受信完了") + "\r\n");
        d.view.focused = 0;
        Click(d, IDC_CONSOLE_SAVE);
        EXPECT_EQ(d.view.focused, IDC_CONSOLE_COMMAND);
        EXPECT_TRUE(Polling(d));
    });
    EXPECT_EQ(ReadFileBytes(dir / "log.txt"), "09:05:03 OK\r\n09:05:03 " + J("受信完了") + "\r\n");
    EXPECT_TRUE(Shown().empty());
}

} // namespace
