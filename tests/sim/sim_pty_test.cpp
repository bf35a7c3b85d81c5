// ovra-sim on its pseudo-terminal, seen from the PC's side of the line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "core/platform/codepage.h"
#include "tests/support/fixtures/sim_fixture.h"

#include "tests/support/drivers/cli_process.h"

namespace {

// The PC end, kept raw and simple.
class Port {
public:
    // The port opens without becoming the controlling terminal and without blocking, and raw mode
    // stops the terminal layer from translating CR or LF and from echoing.
    explicit Port(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        termios tio{};
        // A failed open leaves m_fd negative, so IsOpen is false and the settings are skipped.
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~Port() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool IsOpen() const { return m_fd >= 0; }
    void Write(const std::string& bytes) {
        // A short or failed write records a fatal failure and returns from Write.
        ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Everything that arrives until `silenceMs` pass without a byte.
    std::string ReadUntilSilence(int silenceMs) {
        std::string out;
        // Each wait starts the silence window anew, so a steady stream keeps the loop reading, and
        // a read of zero or less marks the port gone.
        while (Wait(silenceMs) > 0) {
            char buf[4096];
            ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0) {
                m_gone = true;
                break;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }

    // One line with its CR LF, or what came before `ms` of silence.
    std::string ReadLine(int ms = 2000) {
        std::string out;
        // Reading one byte at a time leaves everything after the first CR LF on the line.
        while (out.find("\r\n") == std::string::npos && Wait(ms) > 0) {
            char c;
            if (::read(m_fd, &c, 1) != 1) break;
            out += c;
        }
        return out;
    }

    std::string Transact(const std::string& command, int silenceMs = 300) {
        Write(command);
        return ReadUntilSilence(silenceMs);
    }

    // 1: input, 0: timeout, -1: the far end hung up.
    int Wait(int ms) {
        // A poll error counts as a timeout, while any event other than input, such as a hang-up,
        // marks the port gone.
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, ms) <= 0) return 0;
        if (pfd.revents & POLLIN) return 1;
        m_gone = true;
        return -1;
    }
    bool Gone() const { return m_gone; }

private:
    int m_fd;
    // Set once a hang-up or a failed read is seen, and never cleared.
    bool m_gone = false;
};

bool IsLink(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, not at what it points to.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// CPU seconds (user + system) a process has used so far.
double CpuSeconds(pid_t pid) {
    const std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    // The command name in field 2 sits in parentheses and may contain spaces, so splitting starts
    // after the last ')'.
    std::size_t pos = stat.rfind(')');
    std::vector<std::string> fields;
    std::string field;
    // i runs up to size inclusive so that the last field is pushed too.
    for (std::size_t i = pos + 2; i <= stat.size(); ++i) {
        if (i == stat.size() || stat[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += stat[i];
        }
    }
    // utime and stime are fields 14 and 15 of the whole line (11 and 12 here, 0-based).
    return (std::atof(fields.at(11).c_str()) + std::atof(fields.at(12).c_str())) / ::sysconf(_SC_CLK_TCK);
}

} // namespace

TEST(SimProcess, ComLinkLivesAsLongAsTheSimulatorAndServesReopenedPorts) {
    // The extra link lives in a per-process temp folder.
    const std::string extra = testing::TempDir() + "ovra-sim-link-" + std::to_string(::getpid()) + "/ttyOVRA";
    {
        // The second argument picks the COM number of the link, 7 here, as the path check shows.
        SimProcess sim({"--link", extra}, 7);
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        const std::string link = sim.ComLinkPath();
        EXPECT_EQ(link, sim.ConfigHome() + "/ZEL/ports/COM7");
        for (const std::string& path : {link, extra}) {
            ASSERT_TRUE(IsLink(path)) << path;
            char target[256] = {};
            ASSERT_GT(::readlink(path.c_str(), target, sizeof target - 1), 0);
            // Both the COM link and the --link path point at the pseudo-terminal's slave side.
            EXPECT_EQ(target, sim.SlavePath());
        }

        // Discovery closes and reopens the port for every operation.
        for (int round = 0; round < 3; ++round) {
            // Each round opens and closes the port again, and the simulator must keep answering.
            Port port(link);
            ASSERT_TRUE(port.IsOpen());
            EXPECT_EQ(port.Transact("?\r"), "ZEL Ovra Version 1.3.2 (sim)\r\n") << round;
        }
        // No CPU while the line is idle, with or without the port open.
        const double before = CpuSeconds(sim.Pid());
        {
            Port port(link);
            ::usleep(500000);
        }
        ::usleep(500000);
        // Half a second idle with the port open and half a second with it closed may cost under
        // 0.05 CPU seconds in all.
        EXPECT_LT(CpuSeconds(sim.Pid()) - before, 0.05);

        // Only the three '?' lines arrive; opening and closing the port adds no commands.
        EXPECT_EQ(sim.Received(), std::vector<std::string>(3, "?"));
        // A clean stop exits with status 0 and removes both links.
        EXPECT_EQ(WEXITSTATUS(sim.Stop()), 0);
        EXPECT_FALSE(IsLink(link));
        EXPECT_FALSE(IsLink(extra));
    }
    ::rmdir(extra.substr(0, extra.rfind('/')).c_str());
}

TEST(SimProcess, BulkWritePersistsInTheStateFile) {
    std::string state;
    {
        // --restart-ms 100 shortens the restart that follows the bulk write.
        SimProcess sim({"--restart-ms", "100", "--line-gap", "20"});
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        Port port(sim.SlavePath());
        port.Write("wrsetup\r");
        for (int k = 0; k < 64; ++k) {
            char line[64];
            // Every slot but 36 is written empty.
            std::snprintf(line, sizeof line, "[%02d]=%s\r", k, k == 36 ? "06-9876-5432" : "");
            port.Write(line);
            // Each slot line waits for its own YES before the next one goes.
            ASSERT_EQ(port.ReadLine(), "YES\r\n") << k;
        }
        const std::string end = port.ReadUntilSilence(1000);
        EXPECT_EQ(end.substr(0, 4), "OK\r\n");
        EXPECT_NE(end.find(J("RING 待機中・・・") + "\r\n"), std::string::npos);
        state = ReadFileBytes(sim.StatePath());
        // The state file keeps one LF-ended [NN]=value line per slot, so the empty slot 38 appears
        // as "[38]=" with nothing after it.
        EXPECT_NE(state.find("\n[36]=06-9876-5432\n"), std::string::npos);
        EXPECT_NE(state.find("\n[38]=\n"), std::string::npos);
    }
    // The next run of a simulator on that file reports what was written.
    char path[] = "/tmp/ovra-sim-state-XXXXXX";
    // The saved bytes go into a new temp file, so the second simulator starts from that content
    // alone.
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, state.data(), state.size()), static_cast<ssize_t>(state.size()));
    ::close(fd);
    SimProcess again({"--state", path});
    ASSERT_TRUE(again.Ready()) << again.Error();
    Port port(again.SlavePath());
    const std::string dump = port.Transact("rdsetup\r");
    EXPECT_NE(dump.find("[36]=06-9876-5432\r\n"), std::string::npos);
    EXPECT_NE(dump.find("\r\nOK\r\n"), std::string::npos);
    std::remove(path);
}

TEST(SimProcess, FileReadDeliversAValidTiff) {
    SimProcess sim;
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    Port port(sim.SlavePath());
    const std::string out = port.Transact("fileread\r", 500);
    const std::size_t eol = out.find("\r\n");
    ASSERT_NE(eol, std::string::npos);
    const std::string image = out.substr(eol + 2);
    // The count line equals the image length in decimal.
    ASSERT_EQ(std::to_string(image.size()), out.substr(0, eol));

    const std::string file = sim.ConfigHome() + "/fax.tiff";
    WriteFileBytes(file, image);
    // When tiffinfo is installed it checks the whole file; otherwise only a little- or big-endian
    // TIFF header is checked.
    if (std::system("command -v tiffinfo >/dev/null 2>&1") == 0) {
        const std::string command = "tiffinfo -D '" + file + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "tiffinfo rejects the image";
    } else {
        EXPECT_TRUE(image.rfind(std::string("II*\0", 4), 0) == 0 || image.rfind(std::string("MM\0*", 4), 0) == 0);
    }
}

TEST(SimProcess, FirmwareDownloadByteComesOnlyAfterTheHundredthLine) {
    SimProcess sim({"--line-gap", "20", "--restart-ms", "50"});
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    Port port(sim.SlavePath());
    const std::string head = port.Transact("update\r");
    EXPECT_NE(head.find("program"), std::string::npos);
    EXPECT_NE(head.find("download"), std::string::npos);
    EXPECT_EQ(port.Transact("@"), "Please send S-Recode.\r\n");

    const std::string record = "S1130000000102030405060708090A0B0C0D0E0F64\r";
    port.Write("S00600004844521B\r");
    for (int line = 2; line <= 99; ++line) port.Write(record);
    EXPECT_EQ(port.ReadUntilSilence(200), "");
    port.Write(record);
    // The hundredth line brings the single '.'.
    EXPECT_EQ(port.Wait(2000), 1);
    EXPECT_EQ(port.ReadUntilSilence(200), ".");

    const std::string tail = port.Transact("S9030000FC\r", 500);
    EXPECT_LT(tail.find("Complete"), tail.find("reset"));
    EXPECT_NE(tail.find(J("RING 待機中・・・")), std::string::npos);
    // update and '@' make two entries, and the header, 99 records and the S9 end make 101 more.
    EXPECT_EQ(sim.Received().size(), 1u + 1u + 101u);
}

TEST(SimInProcess, UnplugHangsUpTheLine) {
    SimConfig config;
    // Output stops after five bytes and the line hangs up.
    config.unplugAfter = 5;
    SimInProcess sim(config);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    // The in-process simulator's default link is COM1 under the config home.
    Port port(sim.ConfigHome() + "/ZEL/ports/COM1");
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Transact("?\r", 500), "ZEL O");
    EXPECT_TRUE(port.Gone());
    EXPECT_EQ(sim.Received(), std::vector<std::string>{"?"});
}

TEST(SimInProcess, SplitRepliesArriveInPiecesAndWhole) {
    SimConfig config;
    config.splitReplies = true;
    config.splitPauseMs = 50;
    // The second argument selects COM4.
    SimInProcess sim(config, 4);
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    EXPECT_EQ(sim.ComName(), "COM4");
    Port port(sim.SlavePath());
    port.Write("?\r");
    std::vector<std::string> reads;
    while (port.Wait(300) > 0) reads.push_back(port.ReadUntilSilence(10));
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[2], "\n");
    EXPECT_EQ(reads[0] + reads[1] + reads[2], "ZEL Ovra Version 1.3.2 (sim)\r\n");
}
