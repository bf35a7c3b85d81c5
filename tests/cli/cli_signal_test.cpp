// Ctrl-C, SIGTERM and SIGHUP on ovractl: the command stops at its next wait
// (within a second, however long that wait's own limit), the port is left as
// it was found, open to every user, and the process ends as the signal says.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "tests/support/fixtures/cli_fixture.h"
#include "tests/support/helpers/unprivileged.h"

namespace {

// Another user opens the device's port (root passes the exclusive mode, so
// the check runs as a throw-away user): 1 opened, 0 refused, -1 no switch.
int OtherUserOpens(const std::string& slave) {
    unprivileged::GiveTo(slave);
    return unprivileged::Run([&] {
        const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    });
}

TEST_F(CliTest, SignalsStopTheCommandAndLeaveThePortToOthers) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        int signal;
        int dropYesAt; // the bulk write waits 50 s for this item's answer
    } cases[] = {
        {"console, SIGTERM", {"console"}, SIGTERM, -1},
        {"console, SIGHUP (the terminal closed)", {"console"}, SIGHUP, -1},
        {"console, Ctrl-C", {"console"}, SIGINT, -1},
        {"settings write waiting for the device, Ctrl-C", {"settings", "write", "s.txt"}, SIGINT, 5},
        {"settings write waiting for the device, SIGTERM", {"settings", "write", "s.txt"}, SIGTERM, 5},
    };
    WriteFileBytes(m_work.File("s.txt"), "[SMTP]\r\nSMTP=smtp.example.jp\r\n");
    constexpr int kSignalAt = 1500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimConfig config = FastDevice();
        config.dropYesAt = c.dropYesAt;
        StartDevice(config);
        CliRun run;
        run.args = c.args;
        run.workDir = m_work.Path();
        run.holdInput = true; // the console reads on until it is stopped
        run.signals = {{kSignalAt, c.signal}};
        const CliResult r = RunOvractl(run);
        EXPECT_EQ(r.signal, c.signal) << r.err;
        EXPECT_LT(r.elapsedMs, kSignalAt + 1000);
        EXPECT_NE(r.err.find("ovractl: stopped"), std::string::npos) << r.err;
        if (c.dropYesAt >= 0) {
            EXPECT_FALSE(DeviceReceived("[06]=" + Device().Table()[6]));
        }
        const int opened = OtherUserOpens(m_sim->SlavePath());
        if (opened < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
        EXPECT_EQ(opened, 1) << "the port is still in exclusive mode";
        m_sim.reset();
    }
}

// A stop ends the wait for the device's answer: the messages say it was
// stopped, never that the device failed to answer. A bulk write the device
// took whole says so, and names the backup of the table it replaced.
TEST_F(CliTest, AfterAStopTheMessagesSayStoppedNotThatTheDeviceFailed) {
    WriteFileBytes(m_work.File("s.txt"), "[SMTP]\r\nSMTP=smtp.example.jp\r\n");
    struct Case {
        const char* label;
        std::vector<std::string> args;
        unsigned replyDelayMs; // the device thinks this long before each answer
        unsigned restartMs;
        std::string told; // in stderr; "" : only the stop
    } cases[] = {
        {"clock set", {"clock", "set"}, 3000, 200, ""},
        {"serial set", {"serial", "set", "SN-1"}, 3000, 200, ""},
        {"version", {"version"}, 3000, 200, ""},
        {"erase", {"--yes", "erase"}, 3000, 200, ""},
        {"settings write, in the device's restart", {"settings", "write", "s.txt"}, 0, 10000,
         "設定はすべてOvraへ送り、Ovraが受け取りましたが、中止したため、Ovraの再起動と書き込んだ設定は確かめていません。\n"
         "書き込む前の設定はバックアップ "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimConfig config = FastDevice();
        config.restartMs = c.restartMs;
        config.slowAfterProbeMs = c.replyDelayMs; // discovery is answered at once
        StartDevice(config);
        CliRun run;
        run.args = c.args;
        run.workDir = m_work.Path();
        run.env = {{"XDG_STATE_HOME", m_work.File("state")}};
        run.signals = {{1500, SIGINT}};
        const CliResult r = RunOvractl(run);
        EXPECT_EQ(r.signal, SIGINT) << r.err;
        EXPECT_NE(r.err.find("ovractl: stopped (Ctrl-C)"), std::string::npos) << r.err;
        for (const char* failure : {"応答がありません", "応答が受け取れませんでした", "did not confirm", "読み返せ"})
            EXPECT_EQ(r.err.find(failure), std::string::npos) << r.err;
        if (!c.told.empty()) {
            EXPECT_EQ(r.err.find(c.told), 0u) << r.err;
            EXPECT_NE(r.err.find(m_work.File("state") + "/ZEL/backups/"), std::string::npos) << r.err;
        }
        m_sim.reset();
    }
}

} // namespace
