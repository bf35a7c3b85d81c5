// The maintenance console: reception with time stamps, sending, the log
// save, polling around the operations, and the way in from the about box.
#include <algorithm>

#include <QAction>
#include <QFocusEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <filesystem>

#include "qt/app/about_dlg.h"
#include "qt/maintenance/debug_dlg.h"
#include "qt/maintenance/serial_no_edit_dlg.h"
#include "desktop/app/about.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/maint_fixture.h"

using namespace mainttest;

namespace {

// Uses the maintenance fixture's simulated line, clock, device answers and captured message boxes.
class Console : public MaintGuiTest {
protected:
    // Runs the console modally; `steps` acts on it, then it is closed.
    void Run(std::function<void(CDialogDebug&)> steps) {
        // `steps` is queued by WhenModal and runs once DoModal has entered its modal loop. The
        // Escape sent afterwards is what ends that loop.
        TestWindow<CDialogDebug, DebugLogic> console(theApp.m_context);
        WhenModal([&] {
            steps(console);
            Key(&console, Qt::Key_Escape);
        });
        console.DoModal();
        // The entries are read after the window has closed, so each test checks the list the
        // console ended with.
        entries = console.Entries();
    }
    // Bytes from the device, then the ticks until they are taken.
    void Arrive(CDialogDebug& console, const std::string& bytes) {
        // Delivers the bytes with no delay, then waits until the console's polling has taken every
        // queued byte. This keeps each arrival on its own tick.
        line.After(0, bytes);
        EXPECT_TRUE(WaitUntil([&] { return line.Queued() == 0; })) << "not taken: " << bytes;
        (void)console;
    }
    std::vector<std::string> entries;
};

// "OK" is stamped at 09:05:03. "AB" has no line end yet, so it waits; the clock then moves 2000
// ms, and "C\r\n" completes the line as 09:05:05 ABC. The three CRLF pairs give no blank entries,
// the spaces around "two blanks" are trimmed, and its lone "\r" ends that line.
TEST_F(Console, TicksShowStampedTrimmedLines) {
    OpenPort();
    Run([&](CDialogDebug& console) {
        Arrive(console, "OK\r\n");
        Arrive(console, "AB");
        clock.Advance(2000); // the line is stamped when its end comes
        Arrive(console, "C\r\n\r\n\r\n  two blanks  \r");
        // This leading "\n" completes the previous arrival's "\r" and must not produce an empty
        // entry.
        Arrive(console, "\n" + J("受信完了") + "\r\n");
    });
    EXPECT_EQ(entries, (std::vector<std::string>{"09:05:03 OK", "09:05:05 ABC", "09:05:05 two blanks",
                                                 "09:05:05 " + J("受信完了")}));
}

TEST_F(Console, EnterSendsTheCommandAndTheReplyComesInThroughThePolling) {
    // The device answers "T?" with a clock line and gives nothing for any other command.
    Answer([](const std::string& cmd) { return cmd == "T?" ? std::string("26/12/12 09:05:03\r\n") : std::string(); });
    OpenPort();
    bool selected = false;
    Run([&](CDialogDebug& console) {
        Type(console.m_edit, QStringLiteral("T?"));
        Key(console.m_edit, Qt::Key_Return);
        // Checked right after Return: the command stays in the edit, selected and focused, so it
        // can be sent again at once.
        selected = console.m_edit->selectedText() == QStringLiteral("T?") && console.focusWidget() == console.m_edit;
        // The reply is not shown by the send itself. It arrives on a later polling tick, hence the
        // wait.
        EXPECT_TRUE(WaitUntil([&] { return console.Entries().size() == 1; }));
        console.m_btnSend->setFocus();
        // A focus-in is sent straight to the list to check that the list passes the focus on to
        // the edit.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(console.m_list, &focusIn);
        EXPECT_EQ(console.focusWidget(), console.m_edit) << "the list gives the focus back";
    });
    // The command goes out with a trailing CR.
    EXPECT_EQ(line.Writes().back(), "T?\r");
    EXPECT_TRUE(selected) << "the command stays, selected";
    EXPECT_EQ(entries, std::vector<std::string>{"09:05:03 26/12/12 09:05:03"});
}

TEST_F(Console, PollingStopsWithoutADeviceAndResumesAfterAnOperation) {
    OpenPort();
    Run([&](CDialogDebug& console) {
        // Polling is already running as soon as the console opens on an open port.
        EXPECT_TRUE(console.IsPolling());
        // No answer to discovery: the command is not sent, the port is closed
        // and the next tick ends the polling.
        Type(console.m_edit, QStringLiteral("his"));
        console.m_btnSend->click();
        EXPECT_TRUE(WaitUntil([&] { return !console.IsPolling(); }));
        // The serial number window needs the device as well: not shown.
        console.CommandAction(ID_CONSOLE_SERIAL_NO)->trigger();
        // Without a device, triggering the serial number command leaves polling off.
        EXPECT_FALSE(console.IsPolling());

        // With the device back, the clock set finds it and polling resumes.
        Answer([this](const std::string& cmd) {
            if (cmd.rfind("T=", 0) == 0) return std::string("OK\r\n");
            return cmd == "T?" ? DeviceClockAnswer() : std::string();
        });
        // By the time trigger returns, the clock set has found the device and polling runs again.
        console.CommandAction(ID_CONSOLE_SET_CLOCK)->trigger();
        EXPECT_TRUE(console.IsPolling());
        Arrive(console, "back\r\n");

        // A write that fails stops the polling.
        line.Device([this](const std::string& cmd) {
            // The flag is set while "?" is being answered, so discovery's own write succeeds and
            // only the typed command's write fails.
            if (cmd == "?") line.failWrites = true; // after discovery's own write
            return cmd == "?" ? std::string("ZEL Ovra\r\n") : std::string();
        });
        Type(console.m_edit, QStringLiteral("x"));
        console.m_btnSend->click();
        EXPECT_FALSE(console.IsPolling());
        line.failWrites = false;
    });
    // The three boxes are: no connection for the typed command, no connection for the serial
    // number command, then the clock confirmation.
    const std::vector<QString> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], U("Ovraに接続できません。"));
    EXPECT_EQ(shown[1], U("Ovraに接続できません。"));
    EXPECT_EQ(shown[2], U("時刻校正をしました。"));
    ASSERT_EQ(entries.size(), 1u);
    // substr(8) drops the eight-character "hh:mm:ss" stamp, leaving " back". This is the only line
    // delivered while polling ran.
    EXPECT_EQ(entries[0].substr(8), " back") << "only what came while polling ran";
    for (const std::string& w : line.Writes()) EXPECT_NE(w, "his\r") << "nothing sent without the device";
}

// A device that vanishes while the console polls is told once in the list;
// when it is back, a typed command finds it and its answer shows again.
TEST_F(Console, DeviceGoneIsToldOnceAndACommandBringsThePollingBack) {
    OpenPort();
    Run([&](CDialogDebug& console) {
        Arrive(console, "first\r\n");
        // Unplugging the line makes the next tick find the device gone, and polling stops.
        line.Unplug();
        EXPECT_TRUE(WaitUntil([&] { return !console.IsPolling(); }));
        // Another 500 ms of spinning checks that later ticks do not repeat the notice.
        Spin(500);
        EXPECT_EQ(console.Entries().size(), 2u) << "told once";

        // Moving the unplug time out of reach plugs the line in again.
        line.UnplugAt(UINT64_MAX); // plugged in again
        Answer(
            [](const std::string& cmd) { return cmd == "T?" ? std::string("26/12/12 09:05:03\r\n") : std::string(); });
        Type(console.m_edit, QStringLiteral("T?"));
        console.m_btnSend->click();
        // The send's discovery finds the device and restarts polling before click returns.
        EXPECT_TRUE(console.IsPolling());
        EXPECT_TRUE(WaitUntil([&] { return console.Entries().size() == 3; })) << "the answer is shown";
    });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "09:05:03 first");
    EXPECT_EQ(entries[1], "09:05:03 " + J("Ovraが接続されていません。"));
    EXPECT_EQ(entries[2], "09:05:03 26/12/12 09:05:03");
    // The gone-device notice went into the list only; no message box was shown.
    EXPECT_TRUE(Shown().empty());
}

// The clock is set, then read back: only a clock the device took and gives
// back as the PC's time is reported as adjusted.
TEST_F(Console, ClockSetIsReportedOnlyWhenTheDeviceHoldsIt) {
    struct Case {
        const char* name;
        const char* reply;
        const char* clock; // the device's answer to "T?"
        std::vector<QString> shown;
    };
    // For "kept its own clock", the PC time is 09:05:03 and the device reads 08:00:00. That is
    // 3600 + 300 + 3 = 3903 seconds apart, the figure in the expected text. A four-digit year, or
    // a device one second behind, still counts as holding the clock.
    const Case cases[] = {
        {"taken", "OK\r\n", "26/12/12 09:05:03\r\n", {U("時刻校正をしました。")}},
        {"taken, a second behind", "OK\r\n", "2026/12/12 09:05:02\r\n", {U("時刻校正をしました。")}},
        {"said OK, kept its own clock", "OK\r\n", "26/12/12 08:00:00\r\n",
         {U("時刻を設定しましたが、Ovraの時刻がPCの時刻と3903秒ずれています。\r\n時計の内容は 26/12/12 08:00:00 です。")}},
        {"said OK, no clock in its answer", "OK\r\n", "ERROR\r\n",
         {U("時刻を設定しましたが、Ovraから読み返した時刻が読み取れませんでした。\r\n時計の内容は ERROR です。")}},
        {"no answer", "", "", {U("Ovra時刻設定要求の応答がありません。")}},
        {"refused", "NG\r\n", "", {U("Ovra時刻設定要求の応答が受け取れませんでした。")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame::testing::ClearShown();
        line.ClearWritten();
        // The PC clock is reset for every case, so each case must send the same set command.
        clock.SetLocalTime(2026, 12, 12, 9, 5, 3);
        const std::string reply = c.reply;
        const std::string deviceClock = c.clock;
        // reply and deviceClock are captured by copy, so the stored answer function does not refer
        // to the loop's locals.
        Answer([reply, deviceClock](const std::string& cmd) {
            if (cmd.rfind("T=", 0) == 0) return reply;
            return cmd == "T?" ? deviceClock : std::string();
        });
        Run([&](CDialogDebug& console) { console.CommandAction(ID_CONSOLE_SET_CLOCK)->trigger(); });
        EXPECT_EQ(Shown(), c.shown);
        const auto writes = line.Writes();
        // Whatever the outcome, the set command went out: two-digit year and fields joined by
        // commas.
        EXPECT_NE(std::find(writes.begin(), writes.end(), "T=26,12,12,09,05,03\r"), writes.end());
    }
}

// A 300-character command is refused whole. No run of its A's reaches the line, one box starting
// with the too-long text is shown, and polling continues.
TEST_F(Console, TooLongCommandIsRefusedWholeAndPollingGoesOn) {
    Answer();
    OpenPort();
    Run([&](CDialogDebug& console) {
        console.m_edit->setText(QString(300, QLatin1Char('A')));
        console.m_btnSend->click();
        EXPECT_TRUE(console.IsPolling());
    });
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].startsWith(U("コマンドが長すぎます。")));
    for (const std::string& w : line.Writes()) EXPECT_EQ(w.find("AAAA"), std::string::npos);
}

// A list entry is plain text: control characters and markup from the device
// are shown as they came, never acted on.
TEST_F(Console, DeviceTextIsShownAsPlainText) {
    OpenPort();
    QString shown;
    Run([&](CDialogDebug& console) {
        // The arrival holds an escape sequence, a BEL and HTML tags.
        Arrive(console, "\x1b]0;title\x07<b>bold</b>\r\n");
        shown = console.m_list->item(0)->text();
    });
    EXPECT_EQ(entries, std::vector<std::string>{"09:05:03 \x1b]0;title\x07<b>bold</b>"});
    // The list item holds exactly the received characters, stamp aside, so nothing in them was
    // interpreted.
    EXPECT_EQ(shown, QStringLiteral("09:05:03 \x1b]0;title\x07<b>bold</b>"));
}

TEST_F(Console, LogIsSavedAsShownInCp932WithCrLf) {
    struct Case {
        const char* name;
        std::vector<std::string> bytes; // arriving from the device
        const char* file;               // under the scratch folder
        std::string expected;           // file contents; "-" when it must not exist
        bool message;
    };
    const Case cases[] = {
        {"two lines",
         {"OK\r\n", J("受信完了") + "\r\n"},
         "log.txt",
         "09:05:03 OK\r\n09:05:03 " + J("受信完了") + "\r\n",
         false},
        {"empty list", {}, "empty.txt", "", false},
        {"folder missing", {"OK\r\n"}, "no/such/log.txt", "-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame::testing::ClearShown();
        OpenPort();
        const std::string path = Path(c.file);
        bool pollingAfter = false;
        Run([&](CDialogDebug& console) {
            for (const std::string& b : c.bytes) Arrive(console, b);
            // The save takes this path as its file name.
            frame::testing::SetNextFileName(path);
            console.m_btnSave->click();
            pollingAfter = console.IsPolling();
        });
        EXPECT_TRUE(pollingAfter);
        if (c.expected == "-")
            EXPECT_FALSE(std::filesystem::exists(path));
        else {
            EXPECT_EQ(ReadFileBytes(path), c.expected);
            // A saved log can be read and written by its owner only.
            EXPECT_EQ(std::filesystem::status(path).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        EXPECT_EQ(Shown().size(), c.message ? 1u : 0u);
    }
}

TEST_F(Console, MenuIsTheMaintenanceMenu) {
    TestWindow<CDialogDebug, DebugLogic> console(theApp.m_context);
    struct Row {
        const char* menu;
        int id;
        const char* text;
    };
    // An empty menu name marks a top-level action with no submenu. The owner search below only
    // looks inside menus, so for that row owner stays empty.
    const Row rows[] = {
        {"Ovra本体設定", 32824, "フォーマット"},
        {"Ovra本体設定", 32834, "設定値初期化"},
        {"Ovra本体設定", 32825, "時刻校正"},
        {"Ovra本体設定", 32826, "時刻読み出し"},
        {"Ovra本体設定", 32828, "設定ファイル転送"},
        {"Ovra本体設定", 32837, "製品連番"},
        {"PC設定ファイル", 32830, "PCファイルから設定を読出"},
        {"PC設定ファイル", 32836, "Ovraから設定をPCファイルへ保存"},
        {"", 32851, "ログの復号化"},
    };
    QStringList top;
    for (QAction* a : console.MenuBar()->actions()) top << a->text();
    EXPECT_EQ(top, (QStringList{U("Ovra本体設定"), U("PC設定ファイル"), U("ログの復号化")}));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QAction* action = console.CommandAction(row.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), U(row.text));
        QString owner;
        for (QAction* a : console.MenuBar()->actions())
            if (a->menu() && a->menu()->actions().contains(action)) owner = a->text();
        EXPECT_EQ(owner, U(row.menu));
    }
    EXPECT_EQ(console.windowTitle(), U("OvraWin 動作確認"));
}

// An empty cog.txt in the application folder is the marker that lets the version button open the
// console.
TEST_F(Console, VersionButtonOpensTheConsoleWithTheMarkerAndTheAboutBoxClosesAfter) {
    WriteFileBytes(theApp.m_strAppDir + "cog.txt", "");
    TestWindow<CAboutDlg, AboutLogic> about(theApp.m_context);
    bool consoleSeen = false;
    // WhenModal calls nest. The outer one runs once the about box is modal and clicks the version
    // button. The inner one, given 50, runs once the console is the active modal window: it checks
    // that the console's parent is the about box and then escapes it.
    WhenModal([&] {
        WhenModal(
            [&] {
                auto* console = ActiveModal<CDialogDebug>();
                // Over the about box, which closes after it.
                consoleSeen = console != nullptr && qobject_cast<CAboutDlg*>(console->parentWidget()) != nullptr;
                if (console) Key(console, Qt::Key_Escape);
            },
            50);
        about.m_btnVersion->click();
    });
    // The about box ends with IDCANCEL even though only the console was escaped, so it closed
    // itself after the console.
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_TRUE(consoleSeen);
}

} // namespace
