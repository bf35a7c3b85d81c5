// A signal that ends the program while it holds a serial line: the line's
// exclusive mode and settings must not outlive the process, or no other
// user can open the port until the device is replugged.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/serial_line.h"
#include "core/platform/terminal.h"
#include "temp_env.h"
#include "tests/support/helpers/unprivileged.h"

namespace {

// The far end of a pseudo-terminal, and the slave's settings as a program
// that never touched it finds them.
struct Pty {
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
    }
    ~Pty() {
        if (master >= 0) close(master);
    }
    // True when `lflag` has ICANON: the settings of a terminal nobody made raw.
    bool Canonical() const {
        const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios t{};
        const bool ok = fd >= 0 && tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON);
        if (fd >= 0) close(fd);
        return ok;
    }
    int master = -1;
    std::string slave;
};

// A child opens the lines as the tool does (exclusive, raw), then gets the
// signals; its wait status.
int EndChild(const std::vector<std::string>& slaves, const std::string& lockFolder, bool catchInterrupt,
             const std::vector<int>& signals) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (catchInterrupt) platform::CatchInterrupt();
        {
            std::vector<std::unique_ptr<platform::SerialLine>> lines;
            for (const std::string& slave : slaves) {
                auto result = platform::PortsWithLockFolder(lockFolder)->Open(slave);
                if (!result.line || !result.line->Configure()) _exit(2);
                lines.push_back(std::move(result.line));
            }
            for (int signal : signals) raise(signal);
        } // still here: the line is closed the ordinary way
        // Only the first interrupt came, and it only asked to stop.
        _exit(platform::InterruptRequested() ? 5 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Another user opens the port (root passes the exclusive mode, so the check
// runs as a throw-away user): 1 opened, 0 refused, -1 no switch possible.
int OtherUserOpens(const std::string& slave) {
    unprivileged::GiveTo(slave);
    return unprivileged::Run([&] {
        const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return false;
        close(fd);
        return true;
    });
}

TEST(SignalCleanup, ASignalThatEndsTheProgramLeavesThePortToOthersAsItWas) {
    struct Case {
        const char* label;
        bool catchInterrupt; // ovractl's handling: the first one only asks to stop
        std::vector<int> signals;
        int endedBy; // 0: the child carried on
    } cases[] = {
        {"SIGTERM to a program without handlers of its own", false, {SIGTERM}, SIGTERM},
        {"SIGHUP, the terminal closed", false, {SIGHUP}, SIGHUP},
        {"SIGINT", false, {SIGINT}, SIGINT},
        {"SIGPIPE, output into a closed pipe", false, {SIGPIPE}, SIGPIPE},
        {"SIGABRT, an abort (memory gone)", false, {SIGABRT}, SIGABRT},
        {"ovractl: a second SIGTERM before it got back", true, {SIGTERM, SIGTERM}, SIGTERM},
        {"ovractl: Ctrl-C, then SIGHUP", true, {SIGINT, SIGHUP}, SIGHUP},
        {"ovractl: the first SIGTERM only asks to stop", true, {SIGTERM}, 0},
    };
    TempDir locks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Pty pty;
        ASSERT_FALSE(pty.slave.empty());
        ASSERT_TRUE(pty.Canonical());
        const int status = EndChild({pty.slave}, locks.Path(), c.catchInterrupt, c.signals);
        if (c.endedBy) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), c.endedBy);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 5);
        }
        EXPECT_TRUE(pty.Canonical()) << "the line's settings were not restored";
        const int opened = OtherUserOpens(pty.slave);
        if (opened < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
        EXPECT_EQ(opened, 1) << "the port is still in exclusive mode";
    }
}

// Discovery asks every port at once: with more open than a fixed table
// held, the ones beyond it stayed in exclusive mode after a second SIGTERM.
TEST(SignalCleanup, EveryOneOfManyOpenPortsIsLeftToOthers) {
    TempDir locks;
    std::vector<std::unique_ptr<Pty>> ptys(40);
    std::vector<std::string> slaves;
    for (auto& pty : ptys) {
        pty = std::make_unique<Pty>();
        ASSERT_FALSE(pty->slave.empty());
        slaves.push_back(pty->slave);
    }
    const int status = EndChild(slaves, locks.Path(), true, {SIGTERM, SIGTERM});
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    for (const auto& pty : ptys) EXPECT_TRUE(pty->Canonical()) << pty->slave << ": settings not restored";
    const int opened = OtherUserOpens(slaves.back());
    if (opened < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(opened, 1) << "the last port is still in exclusive mode";
}

} // namespace
