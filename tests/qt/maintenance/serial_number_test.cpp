// The product serial number window.
#include <memory>
#include <optional>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/window_texts.h"
#include "qt/frame/dialog_message.h"
#include "qt/maintenance/debug_dlg.h"
#include "qt/maintenance/serial_no_edit_dlg.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/maint_fixture.h"

using namespace mainttest;

namespace {

class SerialNumber : public MaintGuiTest {
protected:
    // A device holding `stored` as item 38 ("" : no answer to the read until
    // a number is written); it keeps what "write" commits.
    void Device(const std::string& stored) {
        auto held = std::make_shared<std::optional<std::string>>();
        if (!stored.empty()) *held = stored;
        auto pending = std::make_shared<std::string>();
        Answer([held, pending](const std::string& cmd) -> std::string {
            if (cmd == "[38]?") return *held ? "[38]=" + **held + "\r\n" : std::string();
            if (cmd.rfind("[38]=", 0) == 0) *pending = cmd.substr(5);
            if (cmd == "write") *held = *pending;
            if (cmd.rfind("[38]=", 0) == 0 || cmd == "write") return "OK\r\n";
            return {};
        });
    }
    // Runs the window: `act` on it, then Escape. What the edit showed at opening.
    QString Run(std::function<void(CDialogSerialNoEdit&)> act) {
        TestWindow<CDialogSerialNoEdit, SerialNoEditLogic> window(theApp.m_context);
        QString opened;
        WhenModal([&] {
            opened = window.m_edit->text();
            if (act) act(window);
            Key(&window, Qt::Key_Return); // Enter does nothing
            EXPECT_TRUE(window.isVisible());
            Key(&window, Qt::Key_Escape);
        });
        EXPECT_EQ(window.DoModal(), IDCANCEL);
        return opened;
    }
};

TEST_F(SerialNumber, OpensWithTheStoredNumberOrErrorAndWritesTheEditUnchanged) {
    struct Case {
        const char* name;
        std::string stored;
        QString typed; // replaces the edit's text before the button (null: keep)
        QString opened;
        std::string written;
    };
    const Case cases[] = {
        {"stored number", "A12345", {}, U("A12345"), "[38]=A12345\r"},
        {"read fails, a number typed", "", U("B777"), U("ERROR"), "[38]=B777\r"},
        {"device holds the text ERROR", "ERROR", {}, U("ERROR"), "[38]=ERROR\r"},
        {"empty", "A12345", U(""), U("A12345"), "[38]=\r"},
        {"blanks kept", "A12345", U(" 製品 7 "), U("A12345"), "[38]=" + J(" 製品 7 ") + "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame::testing::ClearShown();
        line.ClearWritten();
        Device(c.stored);
        OpenPort();
        const QString opened = Run([&](CDialogSerialNoEdit& w) {
            if (!c.typed.isNull()) w.m_edit->setText(c.typed);
            w.m_btnWrite->click();
        });
        EXPECT_EQ(opened, c.opened);
        ASSERT_EQ(line.Writes().size(), 4u);
        EXPECT_EQ(line.Writes()[1], c.written);
        EXPECT_EQ(line.Writes()[2], "write\r");
        EXPECT_EQ(line.Writes()[3], "[38]?\r"); // read back
        const QString text = c.typed.isNull() ? c.opened : c.typed;
        EXPECT_EQ(Shown(), std::vector<QString>{U("製品連番[") + text + U("]を書き込みました。")});
    }
}

// After a failed read the edit shows "ERROR": that is no number, and the
// button sends nothing with it, even when the user has typed it again; a
// number typed then is written.
TEST_F(SerialNumber, ErrorShownForAFailedReadIsNeverWritten) {
    Device("");
    OpenPort();
    line.ClearWritten();
    const QString opened = Run([&](CDialogSerialNoEdit& w) {
        w.m_btnWrite->click();
        w.m_edit->clear();
        Type(w.m_edit, QStringLiteral("ERROR"));
        w.m_btnWrite->click();
        w.m_edit->clear();
        Type(w.m_edit, QStringLiteral("B777"));
        w.m_btnWrite->click();
    });
    EXPECT_EQ(opened, U("ERROR"));
    EXPECT_EQ(line.Writes(), (std::vector<std::string>{"[38]?\r", "[38]=B777\r", "write\r", "[38]?\r"}));
    const QString notRead = U("製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。");
    EXPECT_EQ(Shown(), (std::vector<QString>{notRead, notRead, U("製品連番[B777]を書き込みました。")}));
}

TEST_F(SerialNumber, TypingStopsAtWhatTheDeviceCanGiveBack) {
    Device("A1");
    OpenPort();
    QString ascii, japanese;
    Run([&](CDialogSerialNoEdit& w) {
        w.m_edit->clear();
        Type(w.m_edit, QString(100, QLatin1Char('7')));
        ascii = w.m_edit->text();
        w.m_edit->clear();
        Type(w.m_edit, QString(50, QChar(0x756A))); // 番: two bytes in CP932
        japanese = w.m_edit->text();
    });
    EXPECT_EQ(ascii, QString(92, QLatin1Char('7')));
    EXPECT_EQ(japanese, QString(46, QChar(0x756A)));
}

// The same characters as ovractl takes: the wave dash that input methods
// type for CP932's 0x8160 is kept; the euro and yen signs, which CP932
// lacks or would store as a backslash, are not.
TEST_F(SerialNumber, TypingKeepsWhatTheDeviceCanStore) {
    Device("A1");
    OpenPort();
    QString typed;
    Run([&](CDialogSerialNoEdit& w) {
        w.m_edit->clear();
        Type(w.m_edit, U("A〜€B¥‖"));
        typed = w.m_edit->text();
    });
    EXPECT_EQ(typed, U("A〜B‖"));
}

TEST_F(SerialNumber, ConsoleCommandFindsTheDeviceShowsTheWindowAndPollsAgain) {
    Device("A12345");
    TestWindow<CDialogDebug, DebugLogic> console(theApp.m_context);
    QString shownInWindow;
    bool pollingAfter = false;
    WhenModal([&] {
        WhenModal(
            [&] {
                if (auto* w = ActiveModal<CDialogSerialNoEdit>()) {
                    shownInWindow = w->m_edit->text();
                    EXPECT_FALSE(console.IsPolling()) << "no tick reads the port under the window";
                    Key(w, Qt::Key_Escape);
                }
            },
            50);
        console.CommandAction(ID_CONSOLE_SERIAL_NO)->trigger();
        pollingAfter = console.IsPolling();
        Key(&console, Qt::Key_Escape);
    });
    console.DoModal();
    EXPECT_EQ(shownInWindow, U("A12345"));
    EXPECT_TRUE(pollingAfter);
    EXPECT_EQ(line.Writes().front(), "?\r");
}

// The window shows none over its write: Escape during it is answered by a
// message window saying why the window stays, and the number and its
// commit both go.
TEST_F(SerialNumber, EscapeDuringTheWriteSaysWhyAndTheWriteGoesWhole) {
    OpenPort();
    Device("A1");
    TestWindow<CDialogSerialNoEdit, SerialNoEditLogic> window(theApp.m_context);
    QString answer;
    const auto device = line.CurrentDevice();
    line.Device([&](const std::string& cmd) {
        if (cmd.rfind("[38]=", 0) == 0) {
            // The user's key, handled by the write's next wait.
            QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            ui.PumpMessages();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<CDialogMessage*>(w); shown && shown->isVisible())
                    answer = shown->Item<QLabel>(IDC_MESSAGE_PROGRESS)->text();
        }
        return device(cmd);
    });
    bool stayed = false;
    WhenModal([&] {
        Type(window.m_edit, U("SN-7"));
        window.m_btnWrite->click();
        stayed = window.isVisible();
        Key(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    EXPECT_EQ(answer, U(TXT_WAIT_CANNOT_STOP));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Shown(), std::vector<QString>{U("製品連番[SN-7]を書き込みました。")});
}

} // namespace
