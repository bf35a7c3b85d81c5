// ovractl's standard streams: a closed one never lets the serial port take
// its place, and results that do not reach standard output fail the command.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>
#include <sstream>

#include "tests/support/fixtures/cli_fixture.h"

namespace {

struct StreamRun {
    int exitCode = -1;
    int signal = 0;  // the signal that ended it
    std::string out; // "" when standard output was closed or redirected elsewhere
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How the streams are set up for one run.
struct Streams {
    std::vector<int> closed;          // descriptors (0, 1, 2) closed
    std::string in = "/dev/null";     // standard input
    std::string out;                  // standard output; "" : a file whose text the run returns
    std::function<void(pid_t)> whileRunning; // runs while the program does
};

Streams ToFull() {
    Streams streams;
    streams.out = "/dev/full";
    return streams;
}

class CliStreamsTest : public CliTest {
protected:
    StreamRun RunWith(const std::vector<std::string>& args, const Streams& streams) {
        const std::string outFile = streams.out.empty() ? m_work.Path() + "/out.txt" : streams.out;
        const std::string errFile = m_work.Path() + "/err.txt";
        const std::string program = std::string(OVRA_BIN_DIR) + "/ovractl";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int files[] = {::open(streams.in.c_str(), O_RDONLY),
                                 ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                                 ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
            for (int fd = 0; fd < 3; ++fd) ::dup2(files[fd], fd);
            for (int fd : files) ::close(fd);
            for (int fd : streams.closed) ::close(fd);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            if (::chdir(m_work.Path().c_str()) != 0) ::_exit(126);
            ::alarm(30); // a console reading its own port would never end
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        if (streams.whileRunning) streams.whileRunning(pid);
        int status = 0;
        ::waitpid(pid, &status, 0);
        StreamRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (streams.out.empty()) run.out = ReadAll(outFile);
        run.err = ReadAll(errFile);
        return run;
    }
};

// With a stream closed (as under some service managers) the port would be
// opened as that descriptor: the dump written into the device as a command,
// the device's own output read as typed console lines, messages sent
// mid-protocol. The device must see only the commands of the tool.
TEST_F(CliStreamsTest, AClosedStandardStreamNeverBecomesThePort) {
    StartDevice();
    struct Case {
        const char* label;
        std::vector<std::string> args;
        int closed;
    } cases[] = {
        {"standard output closed", {"settings", "dump"}, 1},
        {"standard error closed", {"--verbose", "settings", "dump"}, 2},
        {"standard input closed", {"console"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        m_sim->Device().ClearReceived();
        Streams streams;
        streams.closed = {c.closed};
        const StreamRun r = RunWith(c.args, streams);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& line : m_sim->Received()) {
            EXPECT_EQ(line.find("[00]="), std::string::npos) << "the dump reached the device: " << line;
            EXPECT_EQ(line.find(platform::Utf8ToCp932("送信")), std::string::npos) << "a message reached the device";
            EXPECT_EQ(line.find("Version"), std::string::npos) << "the device's answer came back as a command";
        }
    }
}

// A full disk behind standard output: every command that prints results
// fails and says why, instead of leaving a script with a cut-off result.
TEST_F(CliStreamsTest, ResultsLostOnTheWayToStandardOutputFailTheCommand) {
    StartDevice();
    const std::vector<std::vector<std::string>> commands = {
        {"settings", "dump"}, {"version"}, {"clock", "get"}, {"serial", "get"}, {"find"}, {"ports"}, {"--help"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        const StreamRun r = RunWith(args, ToFull());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("ovractl: the results could not be written to standard output: No space left on device"),
                  std::string::npos)
            << r.err;
    }
    // 'settings diff' tells trouble as diff does.
    const std::string file = m_work.Path() + "/new.txt";
    std::ofstream(file) << "[その他の設定]\n着信ベル回数=5\n";
    EXPECT_EQ(RunWith({"settings", "diff", file}, ToFull()).exitCode, 2);
    // The same commands with standard output intact still succeed.
    EXPECT_EQ(RunWith({"version"}, {}).exitCode, 0);
}

// Endless input without a line end (a device file, a binary file piped in
// by mistake): refused once as too long, memory stays small, and the port
// is free again after the end.
TEST_F(CliStreamsTest, AnEndlessConsoleLineIsRefusedAndMemoryStaysSmall) {
    StartDevice();
    long peakKiB = 0;
    Streams streams;
    streams.in = "/dev/zero";
    streams.whileRunning = [&](pid_t pid) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) peakKiB = std::stol(line.substr(6));
        ::kill(pid, SIGTERM);
    };
    const StreamRun r = RunWith({"console"}, streams);
    EXPECT_EQ(r.signal, SIGTERM) << r.err;
    EXPECT_GT(peakKiB, 0);
    EXPECT_LT(peakKiB, 64 * 1024) << "KiB at the peak";
    const std::string refused = "コマンドが長すぎます。(299バイトまで)";
    const std::size_t at = r.err.find(refused);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(refused, at + 1), std::string::npos) << "refused more than once";
    EXPECT_EQ(RunWith({"version"}, {}).exitCode, 0) << "the port was left locked";

    // A long line among others: refused, and the lines around it go out.
    m_sim->Device().ClearReceived();
    std::string lines = "T?\n" + std::string(5000, 'a') + "\n?\n";
    WriteFileBytes(m_work.File("lines.txt"), lines);
    Streams file;
    file.in = m_work.File("lines.txt");
    const StreamRun mixed = RunWith({"console"}, file);
    EXPECT_EQ(mixed.exitCode, 0) << mixed.err;
    EXPECT_EQ(m_sim->Received(), (std::vector<std::string>{"?", "T?", "?"})); // discovery, then the two lines
    EXPECT_NE(mixed.err.find(refused), std::string::npos) << mixed.err;
}

} // namespace
