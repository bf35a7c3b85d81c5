// The main window's system log output and fax rescue against the simulated device.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "desktop/resource.h"
#include "desktop/window_texts.h"
#include "qt/app/ovra_win_dlg.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/maint_fixture.h"
#include "tests/support/fixtures/sim_fixture.h"

using namespace mainttest;

namespace {

// Runs these tests against an in-process device simulator rather than the fixture line.
class MaintenanceMenu : public MaintSimTest {};

TEST_F(MaintenanceMenu, LogOutputAndFaxRescueSaveWhatTheDeviceSends) {
    struct Case {
        const char* name;
        int id;
        const char* file;
        const char* command; // what the device must have been asked
        const char* message;
    };
    const Case cases[] = {
        {"system log", ID_SYSTEM_LOG, "log.bin", "logread", "システムログ出力が完了し、指定のフォルダに保存しました。"},
        {"fax rescue", ID_FAX_RESCUE, "fax.tiff", "fileread", "救出に成功し、指定のフォルダに tiff形式で保存しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimConfig config;
        config.lineGapMs = 5;
        SimInProcess sim(config);
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        frame::testing::ClearShown();
        // The file is saved under the simulator's config folder, which the save takes as its file
        // name.
        const std::string path = sim.ConfigHome() + "/" + c.file;
        frame::testing::SetNextFileName(path);
        TestWindow<COvraWinDlg, OvraWinLogic> main(theApp.m_context);
        main.CommandAction(c.id)->trigger();

        EXPECT_EQ(Shown(), std::vector<QString>{U(c.message)});
        const auto received = sim.Received();
        EXPECT_EQ(std::count(received.begin(), received.end(), c.command), 1);
        const std::string saved = ReadFileBytes(path);
        if (c.id == ID_SYSTEM_LOG) {
            ASSERT_GE(saved.size(), 13u);
            std::string header = saved.substr(0, 13);
            // The first 13 bytes are stored XORed with a fixed key. Undoing that must give the
            // plain "OvraSystemLog" header.
            for (char& b : header) b = static_cast<char>(b ^ 0xC6);
            EXPECT_EQ(header, "OvraSystemLog");
            EXPECT_GT(saved.size(), 13u) << "the log itself follows";
        } else {
            // A TIFF file starts with "II" when it is little-endian, so the device's bytes must be
            // saved as they came.
            EXPECT_EQ(saved.substr(0, 2), "II") << "the device's TIFF bytes unchanged";
        }
        // Closes the port so the next case connects to its own simulator.
        theApp.m_com.Close();
    }
}

// A system log that takes ten seconds: a window timer set before it fires
// all through it, a key pressed on the main window meanwhile never reaches
// it, and the window over the transfer counts the bytes.
TEST_F(MaintenanceMenu, WindowsKeepAnsweringThroughATenSecondLog) {
    SimConfig config;
    config.logLines = 21;
    config.logGapMs = 500;
    SimInProcess sim(config);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    frame::testing::ClearShown();
    const std::string path = sim.ConfigHome() + "/log.bin";
    frame::testing::SetNextFileName(path);
    TestWindow<COvraWinDlg, OvraWinLogic> main(theApp.m_context);

    QElapsedTimer elapsed;
    std::vector<qint64> ticks;
    QTimer timer;
    // A 250 ms timer started before the command. A first tick under 1000 ms, and at least 25 ticks
    // in all, show that it kept firing during the blocking trigger.
    timer.setInterval(250);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(elapsed.elapsed()); });
    // Counts the key presses that reach the main window.
    struct KeyCounter : QObject {
        int keys = 0;
        // Returns false, so the key is only counted, never consumed.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress) ++keys;
            return false;
        }
    } counter;
    main.installEventFilter(&counter);
    auto pressKey = [&main] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&main, &press);
    };
    QString progress;
    int keysDuring = -1;
    // Three seconds in, while the log is still running inside trigger, this reads the progress
    // label of the active modal window (found by the object name "IDC_" plus its id) and sends a
    // key to the main window.
    QTimer::singleShot(3000, [&] {
        if (auto* window = QApplication::activeModalWidget())
            if (auto* line = window->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(IDC_MESSAGE_PROGRESS)))
                progress = line->text();
        pressKey();
        keysDuring = counter.keys;
    });
    elapsed.start();
    timer.start();
    // Returns only when the whole log has been received and saved.
    main.CommandAction(ID_SYSTEM_LOG)->trigger();
    timer.stop();

    EXPECT_GE(elapsed.elapsed(), 9000);
    ASSERT_FALSE(ticks.empty());
    EXPECT_LT(ticks.front(), 1000) << "the timer fired only after the log";
    EXPECT_GE(ticks.size(), 25u);
    EXPECT_TRUE(progress.startsWith(U("受信 ")) && progress.endsWith(U(" バイト"))) << progress.toStdString();
    EXPECT_EQ(keysDuring, 0) << "the main window took input during the log";
    // Once the log is done, one key press does reach the main window.
    pressKey();
    EXPECT_EQ(counter.keys, 1) << "and takes it again after";
    EXPECT_EQ(Shown(), std::vector<QString>{U("システムログ出力が完了し、指定のフォルダに保存しました。")});
    theApp.m_com.Close();
}

// Escape on the window over the log stops it as Ctrl-C does: no file, no box.
TEST_F(MaintenanceMenu, EscapeStopsTheLogAndKeepsNoFile) {
    // The same ten-second log, but Escape is sent to the window over it after two seconds.
    SimConfig config;
    config.logLines = 21;
    config.logGapMs = 500;
    SimInProcess sim(config);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    frame::testing::ClearShown();
    const std::string path = sim.ConfigHome() + "/log.bin";
    frame::testing::SetNextFileName(path);
    TestWindow<COvraWinDlg, OvraWinLogic> main(theApp.m_context);

    QString stopping;
    QTimer::singleShot(2000, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        // Read right after Escape: the label must already show the stopping text.
        if (auto* line = window->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(IDC_MESSAGE_PROGRESS)))
            stopping = line->text();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    main.CommandAction(ID_SYSTEM_LOG)->trigger();

    // The whole run ends within 4000 ms, far short of the full log's ten seconds.
    EXPECT_LT(elapsed.elapsed(), 4000);
    EXPECT_EQ(stopping, U(TXT_MESSAGE_STOPPING));
    EXPECT_TRUE(Shown().empty());
    // A stopped log leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    theApp.m_com.Close();
}

} // namespace
