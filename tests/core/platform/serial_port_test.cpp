#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/serial_line.h"
#include "temp_env.h"

using platform::OpenError;
using platform::SerialLine;
using platform::SystemPorts;

namespace {

using Steady = std::chrono::steady_clock;

long MsSince(Steady::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
}

// The far end of a pseudo-terminal: what the simulated device holds.
class Pty {
public:
    Pty() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) m_slave = ptsname(m_master);
    }
    ~Pty() { CloseMaster(); }
    const std::string& Slave() const { return m_slave; }
    int Master() const { return m_master; }
    void CloseMaster() {
        if (m_master >= 0) close(m_master);
        m_master = -1;
    }
    void Send(const std::string& bytes) const {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Everything the line sent, until `count` bytes or a second of silence.
    std::string Receive(std::size_t count) const {
        std::string got;
        char buf[4096];
        pollfd pfd{m_master, POLLIN, 0};
        while (got.size() < count && poll(&pfd, 1, 1000) > 0) {
            ssize_t n = read(m_master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int m_master = -1;
    std::string m_slave;
};

std::unique_ptr<SerialLine> OpenConfigured(const std::string& path) {
    auto result = SystemPorts().Open(path);
    EXPECT_EQ(result.error, OpenError::None) << path;
    if (result.line) {
        EXPECT_TRUE(result.line->Configure());
    }
    return std::move(result.line);
}

// Reads until `count` bytes have come or the line stays silent for a second.
std::string ReadAll(SerialLine& line, std::size_t count) {
    std::string got;
    char buf[512];
    while (got.size() < count && line.WaitForInput(1000)) {
        long n = line.Read(buf, sizeof buf);
        if (n < 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pty.Slave().empty());
        std::filesystem::create_directories(config / "ZEL/ports");
    }
    Pty pty;
    TempDir config;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.Path()};
};

TEST_F(SerialPortTest, OpensByPathOrComNameAndReportsWhyNot) {
    std::filesystem::create_symlink(pty.Slave(), config / "ZEL/ports/COM7");
    std::filesystem::create_symlink(config / "unplugged", config / "ZEL/ports/COM8");
    struct Case {
        std::string name;
        OpenError error;
        std::string path;
    };
    const Case cases[] = {
        {"COM7", OpenError::None, pty.Slave()},
        {"com7", OpenError::None, pty.Slave()},
        {pty.Slave(), OpenError::None, pty.Slave()},
        // A dangling link: its device is unplugged, and where it leads is told.
        {"COM8", OpenError::Missing, config / "unplugged"},
        {"/dev/ovra-no-such-port", OpenError::Missing, "/dev/ovra-no-such-port"},
        {"COM100", OpenError::Missing, "/dev/COM100"},
        // Not a terminal: refused before anything opens it for writing.
        {"/dev/null", OpenError::NotTerminal, "/dev/null"},
        {"COM9", OpenError::NotTerminal, "/dev/null"},
        {config / "notes.txt", OpenError::NotTerminal, config / "notes.txt"},
        {config / "fifo", OpenError::NotTerminal, config / "fifo"}, // no writer: an open would block
        {config.Path(), OpenError::NotTerminal, config.Path()},
    };
    std::ofstream(config / "notes.txt") << "kept";
    ASSERT_EQ(::mkfifo((config / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", config / "ZEL/ports/COM9");
    const auto notesTime = std::filesystem::last_write_time(config / "notes.txt");
    for (const Case& c : cases) {
        auto start = Steady::now();
        auto result = SystemPorts().Open(c.name);
        EXPECT_EQ(result.error, c.error) << c.name;
        EXPECT_EQ(result.line != nullptr, c.error == OpenError::None) << c.name;
        EXPECT_EQ(result.path, c.path) << c.name;
        EXPECT_LT(MsSince(start), 500) << c.name;
    }
    EXPECT_EQ(std::filesystem::last_write_time(config / "notes.txt"), notesTime);
}

// A child process that lives until this object goes, with an id the test
// chose by `wanted`; children with other ids are ended at once. Pid() is 0
// when none was found within a bound.
class LiveChild {
public:
    template <typename Wanted>
    explicit LiveChild(Wanted wanted) {
        for (int tries = 0; tries < 5000 && m_pid == 0; ++tries) {
            int gate[2];
            if (pipe(gate) != 0) return;
            const pid_t pid = fork();
            if (pid == 0) {
                close(gate[1]);
                char byte;
                (void)!read(gate[0], &byte, 1); // returns when the parent closes its end
                _exit(0);
            }
            close(gate[0]);
            if (pid > 0 && wanted(pid)) {
                m_pid = pid;
                m_gate = gate[1];
            } else {
                close(gate[1]);
                if (pid > 0) waitpid(pid, nullptr, 0);
            }
        }
    }
    ~LiveChild() {
        if (m_pid <= 0) return;
        close(m_gate);
        waitpid(m_pid, nullptr, 0);
    }
    LiveChild(const LiveChild&) = delete;
    LiveChild& operator=(const LiveChild&) = delete;
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
    int m_gate = -1;
};

// Serial programs that keep to the UUCP rule leave LCK..<device name> with
// their process id; a live one means the port is in use.
TEST_F(SerialPortTest, ALockFileWithALiveProcessMakesThePortInUse) {
    TempDir locks;
    const auto ports = platform::PortsWithLockFolder(locks.Path());
    const std::string lockFile = locks / ("LCK.." + std::filesystem::path(pty.Slave()).filename().string());
    std::filesystem::create_symlink(pty.Slave(), config / "ZEL/ports/COM4");

    pid_t gone = fork(); // a process id that has just ended
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::int32_t liveBinary = getppid();
    // A live process whose binary id starts with a digit's byte: read as
    // text, that digit would be taken for the process.
    const LiveChild digitFirst([](pid_t pid) { return (pid & 0xff) >= '0' && (pid & 0xff) <= '9'; });
    ASSERT_GT(digitFirst.Pid(), 0);
    const std::int32_t digitBinary = digitFirst.Pid();
    struct Case {
        const char* label;
        std::string contents;
        OpenError error;
    } cases[] = {
        {"ten digits, live", "  " + std::to_string(getppid()) + "\n", OpenError::Busy},
        {"binary, live", std::string(reinterpret_cast<const char*>(&liveBinary), 4), OpenError::Busy},
        {"binary, live, a digit first", std::string(reinterpret_cast<const char*>(&digitBinary), 4), OpenError::Busy},
        {"process gone", std::to_string(gone) + "\n", OpenError::None},
        {"no number", "garbage\n", OpenError::None},
        {"empty", "", OpenError::None},
    };
    for (const auto& c : cases) {
        std::ofstream(lockFile, std::ios::binary | std::ios::trunc) << c.contents;
        for (const std::string& name : {pty.Slave(), std::string("COM4")}) {
            auto result = ports->Open(name);
            EXPECT_EQ(result.error, c.error) << c.label << " " << name;
            EXPECT_EQ(result.line != nullptr, c.error == OpenError::None) << c.label << " " << name;
        }
    }

    // Only a regular file counts: a link in the shared lock folder is never
    // followed (it could lead anywhere, a device among others), even to a
    // lock file that names a live process; a pipe is not read.
    TempDir elsewhere;
    std::ofstream(elsewhere / "live", std::ios::binary) << getppid() << "\n";
    std::filesystem::remove(lockFile);
    std::filesystem::create_symlink(elsewhere / "live", lockFile);
    for (const std::string& name : {pty.Slave(), std::string("COM4")})
        EXPECT_EQ(ports->Open(name).error, OpenError::None) << "a link " << name;
    std::filesystem::remove(lockFile);
    ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
    EXPECT_EQ(ports->Open(pty.Slave()).error, OpenError::None) << "a pipe";
}

TEST_F(SerialPortTest, SecondOpenIsBusyUntilTheFirstCloses) {
    std::filesystem::create_symlink(pty.Slave(), config / "ZEL/ports/COM3");
    auto first = SystemPorts().Open(pty.Slave());
    ASSERT_TRUE(first.line);
    for (const std::string& name : {pty.Slave(), std::string("COM3")}) {
        auto second = SystemPorts().Open(name);
        EXPECT_EQ(second.error, OpenError::Busy) << name;
        EXPECT_FALSE(second.line) << name;
    }
    first.line.reset();
    EXPECT_TRUE(SystemPorts().Open("COM3").line);
}

TEST_F(SerialPortTest, RawLineSettingsAreRestoredOnClose) {
    int watcher = open(pty.Slave().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(watcher, 0);
    termios before{}, during{}, after{};
    ASSERT_EQ(tcgetattr(watcher, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    auto line = OpenConfigured(pty.Slave());
    ASSERT_TRUE(line);
    ASSERT_EQ(tcgetattr(watcher, &during), 0);
    EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
    EXPECT_EQ(during.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
    EXPECT_EQ(cfgetospeed(&during), static_cast<speed_t>(B115200));
    line.reset();
    ASSERT_EQ(tcgetattr(watcher, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    close(watcher);
}

// The fax image and the system log are binary: every byte value, the line
// ends and the flow control bytes among them, must pass untouched.
TEST_F(SerialPortTest, EveryByteValuePassesUnchangedBothWays) {
    auto line = OpenConfigured(pty.Slave());
    ASSERT_TRUE(line);
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);

    pty.Send(all);
    EXPECT_EQ(ReadAll(*line, all.size()), all);

    EXPECT_EQ(line->Write(all.data(), all.size(), 200), 256);
    EXPECT_EQ(pty.Receive(all.size()), all);
}

TEST_F(SerialPortTest, QueueCountsWhatArrivedAndReadsNeverBlock) {
    auto line = OpenConfigured(pty.Slave());
    ASSERT_TRUE(line);
    char buf[64];
    auto start = Steady::now();
    EXPECT_EQ(line->QueuedBytes(), 0);
    EXPECT_EQ(line->Read(buf, sizeof buf), 0);
    EXPECT_LT(MsSince(start), 150);

    pty.Send("0123456789");
    ASSERT_TRUE(line->WaitForInput(1000));
    for (int i = 0; i < 100 && line->QueuedBytes() < 10; ++i) line->WaitForInput(1);
    EXPECT_EQ(line->QueuedBytes(), 10);
    EXPECT_EQ(line->Read(buf, 4), 4);
    EXPECT_EQ(line->QueuedBytes(), 6);
    EXPECT_EQ(line->Read(buf, sizeof buf), 6);
    EXPECT_EQ(std::string(buf, 6), "456789");
    start = Steady::now();
    EXPECT_EQ(line->Read(buf, sizeof buf), 0);
    EXPECT_EQ(line->QueuedBytes(), 0);
    EXPECT_LT(MsSince(start), 150);
}

TEST_F(SerialPortTest, WaitForInputTimesOutOnTimeAndWakesOnTheFirstByte) {
    auto line = OpenConfigured(pty.Slave());
    ASSERT_TRUE(line);

    auto start = Steady::now();
    EXPECT_FALSE(line->WaitForInput(100));
    long waited = MsSince(start);
    EXPECT_GE(waited, 100);
    EXPECT_LT(waited, 300);

    // The reply wait calls it with 1 ms before every poll: it must not
    // stretch into scheduler ticks.
    start = Steady::now();
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(line->WaitForInput(1));
    waited = MsSince(start);
    EXPECT_GE(waited, 50);
    EXPECT_LT(waited, 250);

    std::thread device([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        pty.Send("R");
    });
    start = Steady::now();
    EXPECT_TRUE(line->WaitForInput(5000));
    waited = MsSince(start);
    device.join();
    EXPECT_GE(waited, 70);
    EXPECT_LT(waited, 500);
    EXPECT_EQ(line->QueuedBytes(), 1);
}

// Discovery waits on every port it asked at once.
TEST_F(SerialPortTest, WaitForAnyInputWakesForTheLineThatHasInput) {
    Pty second;
    ASSERT_FALSE(second.Slave().empty());
    auto a = OpenConfigured(pty.Slave());
    auto b = OpenConfigured(second.Slave());
    ASSERT_TRUE(a && b);
    const std::vector<SerialLine*> lines = {a.get(), b.get()};

    auto start = Steady::now();
    EXPECT_EQ(SystemPorts().WaitForAnyInput(lines, 100), -1);
    long waited = MsSince(start);
    EXPECT_GE(waited, 100);
    EXPECT_LT(waited, 300);

    std::thread device([&second] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        second.Send("Z");
    });
    start = Steady::now();
    EXPECT_EQ(SystemPorts().WaitForAnyInput(lines, 5000), 1);
    waited = MsSince(start);
    device.join();
    EXPECT_GE(waited, 70);
    EXPECT_LT(waited, 500);

    // Both ready: the lower index. A line gone counts as ready.
    pty.Send("A");
    for (int i = 0; i < 100 && a->QueuedBytes() < 1; ++i) a->WaitForInput(1);
    EXPECT_EQ(SystemPorts().WaitForAnyInput(lines, 1000), 0);
    char buf[8];
    EXPECT_EQ(a->Read(buf, sizeof buf), 1);
    EXPECT_EQ(b->Read(buf, sizeof buf), 1);
    second.CloseMaster();
    start = Steady::now();
    EXPECT_EQ(SystemPorts().WaitForAnyInput(lines, 5000), 1);
    EXPECT_LT(MsSince(start), 1000);
}

// An unplugged device must read as gone, never as "no byte yet", or the
// waits above would spin until their budgets run out.
TEST_F(SerialPortTest, FarEndGoneIsReportedAtOnce) {
    auto line = OpenConfigured(pty.Slave());
    ASSERT_TRUE(line);
    pty.CloseMaster();

    auto start = Steady::now();
    EXPECT_EQ(line->QueuedBytes(), -1);
    EXPECT_TRUE(line->WaitForInput(5000));
    char buf[8];
    EXPECT_EQ(line->Read(buf, sizeof buf), -1);
    EXPECT_EQ(line->Write("?\r", 2, 200), -1);
    EXPECT_LT(MsSince(start), 1000);
}

TEST_F(SerialPortTest, WriteToAFarEndThatNeverReadsGivesUpAfterItsLimit) {
    auto line = OpenConfigured(pty.Slave());
    ASSERT_TRUE(line);

    auto start = Steady::now();
    EXPECT_EQ(line->Write("?\r", 2, 200), 2);
    EXPECT_LT(MsSince(start), 150);
    EXPECT_EQ(pty.Receive(2), "?\r");

    // The far end never reads: fill its buffer.
    std::vector<char> big(4 << 20, 'x');
    start = Steady::now();
    long written = line->Write(big.data(), big.size(), 200);
    long waited = MsSince(start);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<long>(big.size()));
    EXPECT_GE(waited, 190);
    EXPECT_LT(waited, 600);

    // The kernel may still take a few hundred bytes into partly used
    // buffers; a block beyond that slack meets the full buffer again.
    start = Steady::now();
    EXPECT_LT(line->Write(big.data(), 4096, 200), 4096);
    waited = MsSince(start);
    EXPECT_GE(waited, 190);
    EXPECT_LT(waited, 600);
}

// A device that holds the line (flow control) takes nothing meanwhile: the
// write waits for it and then goes out whole, or, held beyond the limit, not
// at all.
TEST_F(SerialPortTest, WriteWaitsForAHeldLineAndSendsTheWholeLineOrNothing) {
    auto line = OpenConfigured(pty.Slave());
    ASSERT_TRUE(line);
    int device = open(pty.Slave().c_str(), O_RDWR | O_NOCTTY); // the far end's own hold on the line
    ASSERT_GE(device, 0);
    const std::string record = "S1130000285F245F2212226A000424290008237C2A\r";

    ASSERT_EQ(tcflow(device, TCOOFF), 0);
    std::thread release([device] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tcflow(device, TCOON);
    });
    auto start = Steady::now();
    EXPECT_EQ(line->Write(record.data(), record.size(), 2000), static_cast<long>(record.size()));
    long waited = MsSince(start);
    release.join();
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 1500);
    EXPECT_EQ(pty.Receive(record.size()), record);

    ASSERT_EQ(tcflow(device, TCOOFF), 0);
    start = Steady::now();
    EXPECT_EQ(line->Write(record.data(), record.size(), 300), 0);
    waited = MsSince(start);
    EXPECT_GE(waited, 290);
    EXPECT_LT(waited, 1000);
    tcflow(device, TCOON);
    EXPECT_EQ(pty.Receive(1), "");
    close(device);
}

// Programs that ignore the lock are kept out by the terminal's exclusive
// mode while the port is open, and let in again once it is closed. (Root
// passes exclusive mode, so the mode itself is what is checked.)
TEST_F(SerialPortTest, TerminalIsExclusiveWhileOpen) {
    int watcher = open(pty.Slave().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(watcher, 0);
    int exclusive = -1;
    ASSERT_EQ(ioctl(watcher, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    auto line = OpenConfigured(pty.Slave());
    ASSERT_TRUE(line);
    ASSERT_EQ(ioctl(watcher, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    line.reset();
    ASSERT_EQ(ioctl(watcher, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    close(watcher);
}

} // namespace
