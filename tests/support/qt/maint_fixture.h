#pragma once
// The maintenance windows on theApp.m_com with a scripted device on COM1 and
// a virtual clock; boxes and file dialogs are scripted (frame's test seam).
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/platform/clock.h"
#include "core/platform/codepage.h"
#include "qt/app/ovra_win_app.h"
#include "qt/frame/frame.h"
#include "qt/frame/qt_user_interface.h"
#include "tests/support/qt/gui_env.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fakes/scripted_line.h"
#include "tests/support/fakes/virtual_clock.h"

namespace mainttest {

// Processes events until `done` holds or `ms` of real time have passed.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Lets `ms` of real time pass with the event loop running (timer ticks).
inline void Spin(int ms) {
    WaitUntil([] { return false; }, ms);
}

inline void Key(QWidget* to, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
}

// Types `text` into `edit` key by key, as a user would.
inline void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

inline std::vector<QString> Shown() { return frame::testing::ShownTexts(); }
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class MaintGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        ports.Add("COM1", line, "/dev/ttyACM0");
        theApp.m_com.SetPortOpener(ports);
        theApp.m_com.SetClock(clock);
        theApp.m_com.SetUserInterface(ui);
        theApp.m_strAppDir = dir.Path() + "/";
        clock.SetLocalTime(2026, 12, 12, 9, 5, 3);
        theApp.m_com.m_cancel = false;
        frame::testing::BeginScript();
    }
    void TearDown() override {
        frame::testing::EndScript();
        theApp.m_com.Close();
        theApp.m_com.SetPortOpener(platform::SystemPorts());
        theApp.m_com.SetClock(platform::SystemClock());
        theApp.m_com.SetUserInterface(NullUserInterface());
    }

    // The port a previous device operation left open.
    void OpenPort() { ASSERT_TRUE(theApp.m_com.Open("COM1")); }
    // A device that answers discovery and the commands in `replies`
    // (command line without CR -> answer); anything else gets no answer.
    void Answer(std::function<std::string(const std::string&)> replies = {}) {
        line.Device([replies](const std::string& cmd) -> std::string {
            if (cmd == "?") return "ZEL Ovra Version 1.20\r\n";
            return replies ? replies(cmd) : std::string();
        });
    }
    std::string Path(const std::string& name) const { return dir.File(name); }
    // The device's answer to "T?" for a clock that holds the PC's time.
    std::string DeviceClockAnswer() {
        const std::tm t = clock.LocalTime();
        char text[40];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d\r\n", t.tm_year % 100, t.tm_mon + 1, t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec);
        return text;
    }

    VirtualClock clock;
    ScriptedLine line{clock};
    ScriptedPorts ports;
    QtUserInterface ui;
    TempDir dir;
};

// The real port system and clock, for tests against the simulated device.
class MaintSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        theApp.m_com.SetUserInterface(ui);
        frame::testing::BeginScript();
    }
    void TearDown() override {
        frame::testing::EndScript();
        theApp.m_com.Close();
        theApp.m_com.SetUserInterface(NullUserInterface());
    }
    QtUserInterface ui;
};

} // namespace mainttest
