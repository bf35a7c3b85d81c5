/*
 * Starts the simulated device for tests. SimProcess runs the ovra-sim program as a child and takes
 * its terminal path from the first line it prints. SimInProcess serves a device object on a
 * pseudo-terminal from a thread. Both keep device state in a SimConfigHome folder, which also
 * points XDG_CONFIG_HOME and XDG_STATE_HOME there for its lifetime. Stop ends either kind, and the
 * destructor may call it again.
 */
#include "tests/support/sim_fixture.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A state path given by the caller is kept. An empty one becomes sim-state.txt in the fixture's
// own folder.
SimConfig WithState(SimConfig config, const std::string& home) {
    if (config.statePath.empty()) config.statePath = home + "/sim-state.txt";
    return config;
}

} // namespace

SimConfigHome::SimConfigHome() {
    char pattern[] = "/tmp/ovra-sim-XXXXXX";
    if (const char* dir = ::mkdtemp(pattern)) m_dir = dir;
    // Whether each variable existed is kept apart from its value, so the destructor can unset one
    // that was unset instead of leaving it empty.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        m_hadOld = true;
        m_old = old;
    }
    if (const char* old = std::getenv("XDG_STATE_HOME")) {
        m_hadOldState = true;
        m_oldState = old;
    }
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    ::setenv("XDG_STATE_HOME", StateDir().c_str(), 1);
}

SimConfigHome::~SimConfigHome() {
    if (m_hadOld)
        ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    if (m_hadOldState)
        ::setenv("XDG_STATE_HOME", m_oldState.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
}

SimProcess::SimProcess(const std::vector<std::string>& args, int comNumber) : m_com(comNumber) {
    m_recordPath = m_home.Dir() + "/sim-received.txt";
    std::vector<std::string> argv = {OVRA_BIN_DIR "/ovra-sim", "--print-path", "--record", m_recordPath};
    if (m_com > 0) {
        argv.push_back("--com");
        argv.push_back(std::to_string(m_com));
    }
    bool ownState = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A caller's own --state wins: its path is remembered and the default state argument is
        // not added.
        if (args[i] == "--state" && i + 1 < args.size()) {
            ownState = true;
            m_statePath = args[i + 1];
        }
    }
    if (!ownState) {
        m_statePath = m_home.Dir() + "/sim-state.txt";
        argv.push_back("--state");
        argv.push_back(m_statePath);
    }
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps the pipe out of the exec'd program. dup2 clears that flag on the stdout
    // copy, so only stdout reaches ovra-sim.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    m_pid = ::fork();
    if (m_pid < 0) {
        m_error = std::string("fork: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    if (m_pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    ::close(out[1]);

    // Ready when the path line has come (5 s at most).
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Each poll waits only for the time left, so the whole wait stays within 5 s. A timeout, a
    // read error or end of file ends the loop.
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd pfd{out[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[256];
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (line.find('\n') == std::string::npos) {
        m_error = "ovra-sim did not report its path (" + line + ")";
        Stop();
        return;
    }
    // Anything read after the first newline is dropped.
    m_slavePath = line.substr(0, line.find('\n'));
}

SimProcess::~SimProcess() { Stop(); }

std::string SimProcess::ComLinkPath() const { return SimComLinkPath(m_com); }

std::vector<std::string> SimProcess::Received() const {
    std::vector<std::string> lines;
    std::ifstream in(m_recordPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

int SimProcess::Stop() {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // Polls every 10 ms. After 300 tries, about 3 s, SIGKILL and a blocking wait reap the child.
    // Setting m_pid to -1 makes a later call return -1 at once.
    for (int i = 0; i < 300; ++i) { // 3 s, then it is killed
        pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid || r < 0) break;
        if (i == 299) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
        ::usleep(10000);
    }
    m_pid = -1;
    return status;
}

// m_device's initialiser reads m_home.Dir(), so m_home must be declared, and thus built, before
// m_device.
SimInProcess::SimInProcess(SimConfig config, int comNumber)
    : m_com(comNumber), m_device(WithState(std::move(config), m_home.Dir())) {
    // On a failure m_error is set and no thread starts. Stop still closes the pty and removes the
    // link.
    if (!m_pty.Open(&m_error)) return;
    if (m_com > 0 && !m_link.Create(SimComLinkPath(m_com), m_pty.SlavePath(), &m_error)) return;
    m_running = true;
    m_thread = std::thread([this] {
        std::string error;
        if (!m_pty.Serve(m_device, &error)) m_error = error;
    });
}

SimInProcess::~SimInProcess() { Stop(); }

void SimInProcess::Stop() {
    if (m_thread.joinable()) {
        // The pty is stopped first so that Serve can return and the join can end.
        m_pty.Stop();
        m_thread.join();
    }
    m_pty.Close();
    m_link.Remove();
    m_running = false;
}
